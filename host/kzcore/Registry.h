#pragma once

#include <istream>
#include <map>
#include <memory>

namespace kz {

/// The factories that read records of one family from their text form, by id. Filled at start-up.
template <class Record>
class Registry {
public:
    /// Reads what follows the id. May give null.
    using Factory = std::unique_ptr<Record> (*)(std::istream&);

    /// Reads an id and its record. Null at the end of the stream and for an unknown id.
    std::unique_ptr<Record> read(std::istream& in) const {
        int id = 0;
        const auto found = in >> id ? factories_.find(id) : factories_.end();
        return found != factories_.end() ? found->second(in) : nullptr;
    }

    const std::map<int, Factory>& getFactories() const { return factories_; }

protected:
    std::map<int, Factory> factories_;
};

} // namespace kz
