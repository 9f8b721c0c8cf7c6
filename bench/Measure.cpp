/*
 * Times one workload on one contender and reads the memory peak, or measures the processor time
 * spent at rest. A trial owns the content and the contender; it times loading with frame 0, then
 * the later frames one by one. Views, paths and print preparation are made outside the timed part.
 * The result of the last frame is saved only after all measures are taken.
 */
#include "Measure.h"

#include "Contender.h"
#include "cairo/Png.h"
#include "canvas/Work.h"
#include "canvas/ZEPHCanvas.h"
#include "services/EventPump.h"
#include "services/WholeFile.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace bench {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

double elapsedMs(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return Milliseconds(std::chrono::steady_clock::now() - start).count();
}

double processorMs(const auto& work) {
    // Counts the time of all threads in the process, so work on a rendering thread shows up too.
    const std::clock_t start = std::clock();
    work();
    return 1000.0 * (std::clock() - start) / CLOCKS_PER_SEC;
}

double getPeakMib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the peak in KiB.
    return usage.ru_maxrss / 1024.0;
}

double median(std::vector<double> values) {
    // For an even number of values this is the upper of the two middle ones: the third smallest of
    // 4. The list must not be empty.
    const auto middle = values.begin() + values.size() / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

// The content is declared before the contender, so it is made first and destroyed last, as load
// demands.
class Trial {
public:
    explicit Trial(const Run& run)
        : run_(run),
          workload_(*run.workload),
          content_(workload_.makeContent(run.factor)),
          contender_(run.floor ? createFloor() : createHost()) {}
    ~Trial() {
        // Without a folder a printed PDF is only a temporary file. Other tasks have none, and
        // removing a missing file does no harm.
        if (std::error_code ignored; !run_.folder)
            std::filesystem::remove(getPath(".pdf"), ignored);
    }

    double timeFirstFrame() {
        const double loading = elapsedMs([&] { contender_->load(content_); });
        if (workload_.task != Task::Pick)
            return loading + timeFrame(0);
        // A pick is timed on a scene that has already been drawn, and its loading time is left
        // out.
        contender_->draw(workload_.getView(0));
        return timeFrame(0);
    }

    double timeFrame(int frame) {
        const View view = workload_.getView(frame);
        if (workload_.task == Task::Draw)
            return elapsedMs([&] { contender_->draw(view); });
        if (workload_.task == Task::Pick)
            return elapsedMs([&] { pick(view); });
        contender_->preparePrint(content_, view);
        // The capture builds the path before the clock starts.
        return elapsedMs([&, path = getPath(".pdf")] { contender_->print(view, path); });
    }

    void save() {
        // A print needs no branch, as each one has already written its PDF to the final path.
        if (workload_.task == Task::Draw)
            gui_objects::writePng(contender_->capture(), getPath(".png"));
        else if (workload_.task == Task::Pick)
            services::writeWholeFile(getPath(".txt"), (std::ostringstream() << hit_ << '\n').str());
    }

private:
    void pick(const View& view) {
        const std::optional<Point3d> hit = contender_->pick(view);
        // A miss may be quick, so it ends the run instead of counting as a time.
        if (!hit)
            throw std::runtime_error("The pick found nothing");
        hit_ = *hit;
    }

    std::string getPath(const std::string& extension) const {
        if (run_.folder)
            return *run_.folder / (std::string(workload_.name) + (run_.floor ? "-floor" : "") + extension);
        return std::filesystem::temp_directory_path() /
               ("vantor-bench-" + std::to_string(getpid()) + extension);
    }

    const Run& run_;
    const Workload& workload_;
    const Content content_;
    const std::unique_ptr<Contender> contender_;
    Point3d hit_;
};

} // namespace

Measures measure(const Run& run) {
    if (run.folder)
        std::filesystem::create_directories(*run.folder);

    Trial trial(run);
    const double first = trial.timeFirstFrame();
    std::vector<double> later(run.numFrames.value_or(run.workload->task == Task::Print ? 3 : 15));
    // Frame 0 was the first, so these are frames 1 and up, each with its own view.
    for (int frame = 0; double& time : later)
        time = trial.timeFrame(++frame);

    // The peak is read before saving, which would add memory for the picture.
    const Measures measures{first, median(later), getPeakMib()};
    if (run.folder)
        trial.save();
    return measures;
}

Rest measureRest() {
    Figure figure;
    figure.addCamera().add<LineStrip>().setStrip({{-1, -1, 0}, {1, 1, 0}});
    kz::ZEPHCanvas canvas({.width = width, .height = height});
    canvas.update(figure);
    canvas.drawFrame();
    canvas.finish();

    constexpr std::chrono::milliseconds span(1000);
    const auto idle = [&] {
        // The call may return before its time is up, so it is repeated until a full second has
        // passed.
        for (double left = span.count(); left > 0;)
            left -= elapsedMs([&] { svWS_ProcessPendingEvents(std::ceil(left), svWS_NO_LIMIT, true); });
    };
    const auto wait = [&] {
        // The sleep is queued ahead of the hit test, which therefore has to wait for it.
        kz::postWork(canvas.getServer(), [=] { std::this_thread::sleep_for(span); });
        canvas.hitTest({});
    };
    return {processorMs(idle), processorMs(wait)};
}

} // namespace bench
