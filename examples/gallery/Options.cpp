/*
 * Turns the command line into one Options value, or throws std::invalid_argument with a message
 * for the user. parseOptions goes through the words from left to right, with Arguments handing
 * them out and checking numbers, and a word that does not start with a dash names a scene.
 * Combinations are checked only after the last word, so options may come in any order; when one is
 * repeated, the later value holds. The model file alone goes into a variable outside the result.
 */
#include "Options.h"

#include <charconv>
#include <sstream>

namespace gallery {

const char* const usage = R"(usage: vantor-gallery [SCENE...] [OPTION...]

Draws the named scenes, or all of them, into DIR/SCENE.png at 800 x 600 pixels.

  --out DIR       where the pictures go (default: out)
  --route ROUTE   opengl (default); painter, which needs no OpenGL; or java, the painter on Java 2D
  --pdf           with the painter: write DIR/SCENE.pdf, in vectors
  --model FILE    what the model scene shows
  --scale S       pixel scale: the picture is S times as large, in tiles if no surface holds it
  --tile PIXELS   draw in square tiles of this size and assemble them
  --samples N     samples for each pixel
  --flip          draw upside down and store upright
  --pick X,Y      print what one scene shows at that pixel from the lower left, and where it is hit
  --window        show one scene and print hits, entries and exits; Escape closes it
  --list          list the scenes
  --help          show this text
)";

namespace {

// Hands out the words one at a time and remembers the last, which is the option that a message
// about a missing or wrong value has to name.
class Arguments {
public:
    explicit Arguments(std::span<char*> arguments) : rest_(arguments) {}

    bool empty() const { return rest_.empty(); }

    // Needs a word left, so callers test empty() first.
    std::string take() {
        last_ = rest_.front();
        rest_ = rest_.subspan(1);
        return last_;
    }

    // Takes the next word whatever it looks like: --out --pdf sets the folder to --pdf.
    std::string takeValue() {
        if (empty())
            throw std::invalid_argument(last_ + " needs a value");
        return take();
    }

    template <class Number>
    Number takeNumber(Number least, Number most) {
        // Copied first, since takeValue overwrites last_ with the value itself.
        const std::string option = last_;
        const std::string text = takeValue();
        Number number{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text has to be the number: for 2x, end stops at the x. When all of it was
        // read, end points at the string's terminator, which may be read. The bounds are included,
        // and a NaN is refused because it fails the comparisons.
        if (error == std::errc() && *end == '\0' && least <= number && number <= most)
            return number;
        std::ostringstream message;
        message << option << " takes a number from " << least << " to " << most << ", not \"" << text << '"';
        throw std::invalid_argument(message.str());
    }

private:
    std::span<char*> rest_;
    std::string last_;
};

void setRoute(Options& options, const std::string& name) {
    using gui_objects::scene_server::RenderMode;
    if (name != "opengl" && name != "painter" && name != "java")
        throw std::invalid_argument("--route takes opengl, painter or java, not \"" + name + '"');
    // java selects the painter's mode too, so the flag below is what tells the two apart.
    options.canvas.mode = name == "opengl" ? RenderMode::OpenGL : RenderMode::Painter;
    options.java = name == "java";
}

Rectangle2i parsePixel(const std::string& text) {
    std::istringstream in(text);
    int x = 0, y = 0;
    char comma = 0;
    // eof() holds only if the digits of y ran to the end of the text, so 10,20x is refused, and so
    // is 10,20 with a space after it.
    if (!(in >> x >> comma >> y) || comma != ',' || !in.eof() ||
        !Rectangle2i(0, 0, width, height).isInside(x, y))
        throw std::invalid_argument("--pick takes a pixel of the canvas as X,Y, not \"" + text + '"');
    return {x, y, x, y};
}

void checkAgainstAction(const Options& options) {
    if (options.action != Options::Action::Pick && options.action != Options::Action::Show)
        return;
    if (options.scenes.size() != 1)
        throw std::invalid_argument("--pick and --window need one scene");
    if (options.java)
        throw std::invalid_argument("--pick and --window need --route opengl or painter");
    // The capture options are compared with their defaults, so an option that was given its
    // default value passes unnoticed.
    if (options.pdf || options.capture != kz::CaptureOptions())
        throw std::invalid_argument(
            "--pick and --window take no picture, so --pdf, --scale, --tile and --flip do not apply");
}

void checkAgainstRoute(const Options& options) {
    if (options.pdf && (!options.isPainted() || options.java))
        throw std::invalid_argument("--pdf needs --route painter");
    // Sample counts of 0 and 1 pass with the painter.
    if (options.isPainted() && (options.capture != kz::CaptureOptions() || options.canvas.samples > 1))
        throw std::invalid_argument("--scale, --tile, --samples and --flip need --route opengl");
}

} // namespace

Options parseOptions(std::span<char*> commandLine) {
    Options options;
    for (Arguments arguments(commandLine); !arguments.empty();) {
        const std::string word = arguments.take();
        if (word == "--out")
            options.folder = arguments.takeValue();
        else if (word == "--route")
            setRoute(options, arguments.takeValue());
        else if (word == "--pdf")
            options.pdf = true;
        else if (word == "--model")
            modelFile = arguments.takeValue();
        else if (word == "--scale")
            options.capture.scale = arguments.takeNumber(0.1, 32.0);
        else if (word == "--tile")
            options.capture.tile = arguments.takeNumber(16, 16384);
        else if (word == "--samples")
            options.canvas.samples = arguments.takeNumber(0, 64);
        else if (word == "--flip")
            options.capture.flip = true;
        else if (word == "--pick")
            std::tie(options.action, options.pixel) =
                std::pair(Options::Action::Pick, parsePixel(arguments.takeValue()));
        else if (word == "--window")
            options.action = Options::Action::Show;
        else if (word == "--list")
            options.action = Options::Action::List;
        else if (word == "--help")
            options.action = Options::Action::Help;
        else if (word.starts_with('-'))
            throw std::invalid_argument("There is no option " + word + "; --help lists them");
        else if (const Scene* scene = findScene(word))
            options.scenes.push_back(scene);
        else
            throw std::invalid_argument("There is no scene \"" + word + "\"; --list names them");
    }
    // Runs while the list holds only the scenes that were named, so --pick without a name finds
    // zero scenes and is refused.
    checkAgainstAction(options);
    checkAgainstRoute(options);
    // No name means all scenes. The options keep pointers, so allScenes must refer to storage that
    // outlives them.
    if (options.scenes.empty())
        for (const Scene& scene : allScenes())
            options.scenes.push_back(&scene);
    return options;
}

} // namespace gallery
