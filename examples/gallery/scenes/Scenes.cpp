#include "scenes/Scenes.h"

#include <algorithm>

namespace gallery {

std::span<const Scene> allScenes() {
    static constexpr Scene scenes[] = {
        {"empty", "nothing but the server's default colour", buildEmpty},
    };
    return scenes;
}

const Scene* findScene(std::string_view name) {
    const auto found = std::ranges::find(allScenes(), name, &Scene::name);
    return found != allScenes().end() ? &*found : nullptr;
}

} // namespace gallery
