/*
 * Carries texture names from whatever thread drops them to the one where their context is current,
 * through one list for each context id; the map owns the lists, and textures refer to them weakly.
 */
#include "lines_text/text/ContextTextures.h"

#include <map>
#include <mutex>
#include <utility>

namespace kz::openscenegraph {

struct ContextTexture::DeletionList {
    std::mutex mutex;
    std::list<GLuint> names;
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
    // Taking the names out under the lock leaves the list empty, so no name is deleted twice.
    for (const GLuint name : std::exchange(list->names, {}))
        glDeleteTextures(1, &name);
}

void forgetContextTextures(unsigned contextId) {
    const std::scoped_lock lock(listsMutex);
    // With the map's reference gone the weak ones expire, and a later context with this id starts
    // a fresh list.
    lists.erase(contextId);
}

void ContextTexture::generate(unsigned contextId) {
    recordTextureForDeletion();
    // Allocated before the name exists, so that running out of memory here leaks no texture.
    entry_.resize(1);
    list_ = getList(contextId);
    contextId_ = contextId;
    glGenTextures(1, &name_);
    entry_.front() = name_;
}

void ContextTexture::recordTextureForDeletion() {
    if (const auto list = std::exchange(list_, {}).lock()) {
        const std::scoped_lock lock(list->mutex);
        list->names.splice(list->names.end(), entry_);
    }
}

} // namespace kz::openscenegraph
