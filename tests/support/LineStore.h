// Test helper: the lines a log hook hands over, kept as "tag: text" for a test to read. A hook
// may run on any thread, so the store is locked. Each capture class (the Owner) has its own.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace nbtest {

template <class Owner>
class LineStore {
public:
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex());
        return store();
    }
    // Lines that contain `needle`.
    size_t countContaining(const std::string& needle) const {
        auto all = lines();
        return size_t(std::count_if(all.begin(), all.end(),
                                    [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex());
        store().clear();
    }

protected:
    static void add(const char* tag, const char* text) {
        std::lock_guard<std::mutex> lock(mutex());
        store().push_back(std::string(tag) + ": " + text);
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& store() {
        static std::vector<std::string> s;
        return s;
    }
};

} // namespace nbtest
