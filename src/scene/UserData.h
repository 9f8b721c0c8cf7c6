#pragma once

#include <osg/NodeVisitor>

#include <type_traits>
#include <vector>

/// Small typed facts that travel with scene objects and visitors, as their user data. Records on an object
/// are written by whichever thread owns the object; those on a visitor by the thread that runs it.
namespace kz {

class UserData : public osg::Referenced {
public:
    virtual int getTypeKey() const = 0;

protected:
    ~UserData() override = default;
};

/// The base of each kind of record. An owner holds one record at most under each key.
template <int Key>
class Record : public UserData {
public:
    static constexpr int typeKey = Key;
    int getTypeKey() const final { return Key; }
};

/// The records of one owner. Those of objects and of visitors are kept apart, and may reuse a key.
template <class Owner>
class UserDataContainer final : public osg::Referenced {
public:
    UserData* find(int key) const {
        for (const Entry& entry : entries_)
            if (entry.key == key)
                return entry.record.get();
        return nullptr;
    }

    void store(osg::ref_ptr<UserData> record) {
        const int key = record->getTypeKey();
        for (Entry& entry : entries_)
            if (entry.key == key)
                return entry.record.swap(record);
        entries_.push_back({key, std::move(record)});
    }

    void erase(int key) {
        std::erase_if(entries_, [key](const Entry& entry) { return entry.key == key; });
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int key;
        osg::ref_ptr<UserData> record;
    };
    std::vector<Entry> entries_; ///< a handful at most
};

template <class Owner>
using ContainerOf = UserDataContainer<
    std::conditional_t<std::is_base_of_v<osg::NodeVisitor, Owner>, osg::NodeVisitor, osg::Object>>;

/// Null when the owner has no container of its kind.
template <class Owner>
ContainerOf<Owner>* getUserDataContainer(const Owner& owner) {
    return dynamic_cast<ContainerOf<Owner>*>(const_cast<osg::Referenced*>(owner.getUserData()));
}

/// Replaces user data of any other kind.
template <class Owner>
ContainerOf<Owner>& getOrCreateUserDataContainer(Owner& owner) {
    if (!getUserDataContainer(owner))
        owner.setUserData(osg::ref_ptr(new ContainerOf<Owner>));
    return *getUserDataContainer(owner);
}

/// Replaces the record under the same key. Does nothing for a null record.
template <class Owner>
void addUserData(Owner& owner, osg::ref_ptr<UserData> record) {
    if (record)
        getOrCreateUserDataContainer(owner).store(std::move(record));
}

/// Null when the owner has no record of this class.
template <class RecordClass, class Owner>
osg::ref_ptr<RecordClass> findUserData(const Owner& owner) {
    const auto* container = getUserDataContainer(owner);
    return container ? dynamic_cast<RecordClass*>(container->find(RecordClass::typeKey)) : nullptr;
}

/// The container goes with its last record.
template <class RecordClass>
void removeUserData(osg::NodeVisitor& visitor) {
    if (auto* container = getUserDataContainer(visitor)) {
        container->erase(RecordClass::typeKey);
        if (container->size() == 0)
            visitor.setUserData(nullptr);
    }
}

/// Publishes a record on a visitor while it lives, then brings back the one that it hid, if any.
template <class RecordClass>
class ScopedUserData {
public:
    /// A null record leaves the visitor as it is.
    ScopedUserData(osg::NodeVisitor& visitor, osg::ref_ptr<RecordClass> record)
        : visitor_(visitor), outer_(findUserData<RecordClass>(visitor)) {
        addUserData(visitor, record);
    }
    ~ScopedUserData() {
        if (outer_)
            addUserData(visitor_, outer_);
        else
            removeUserData<RecordClass>(visitor_);
    }
    ScopedUserData(const ScopedUserData&) = delete;
    ScopedUserData& operator=(const ScopedUserData&) = delete;

private:
    osg::NodeVisitor& visitor_;
    osg::ref_ptr<RecordClass> outer_;
};

} // namespace kz
