#include "lines_text/text/ContextTextures.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace kz::openscenegraph {

struct ContextTexture::DeletionList {
    std::mutex mutex;
    std::vector<GLuint> names;
};

namespace {

std::mutex listsMutex;
std::map<unsigned, std::shared_ptr<ContextTexture::DeletionList>> lists;

std::shared_ptr<ContextTexture::DeletionList> getList(unsigned contextId) {
    const std::scoped_lock lock(listsMutex);
    auto& list = lists[contextId];
    if (!list)
        list = std::make_shared<ContextTexture::DeletionList>();
    return list;
}

} // namespace

void deleteContextTextures(unsigned contextId) {
    const auto list = getList(contextId);
    const std::scoped_lock lock(list->mutex);
    if (!list->names.empty())
        glDeleteTextures(static_cast<GLsizei>(list->names.size()), list->names.data());
    list->names.clear();
}

void forgetContextTextures(unsigned contextId) {
    const std::scoped_lock lock(listsMutex);
    lists.erase(contextId);
}

void ContextTexture::generate(unsigned contextId) {
    recordTextureForDeletion();
    list_ = getList(contextId);
    contextId_ = contextId;
    glGenTextures(1, &name_);
}

void ContextTexture::recordTextureForDeletion() {
    if (const auto list = std::exchange(list_, {}).lock()) {
        const std::scoped_lock lock(list->mutex);
        list->names.push_back(name_);
    }
}

} // namespace kz::openscenegraph
