#include "platform/files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

namespace plat {

namespace {
struct Registered {
    const void* data;
    std::size_t size;
    bool built = false;  // a block of the executable's own read-only data
};
std::map<std::string, Registered>& registry() {
    static std::map<std::string, Registered> r;
    return r;
}
constexpr const char kIncbin[] = "incbin::";

// A built-in file is read once to be decoded and kept only in decoded form, so the pages that held
// it need not stay resident. After each read the pages of all the built-in files (they lie back to
// back) are dropped from this process: reading one page faults its neighbours in with it, so
// dropping only the file just read would leave those. They are the executable's own read-only
// pages, so a later read faults them back in from the file unchanged.
void ReleaseBuiltPages() {
    static const auto span = [] {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        std::uintptr_t lo = UINTPTR_MAX, hi = 0;
        for (const EmbeddedBlob& b : AllEmbedded()) {
            lo = std::min(lo, reinterpret_cast<std::uintptr_t>(b.data));
            hi = std::max(hi, reinterpret_cast<std::uintptr_t>(b.data) + b.size);
        }
        // Whole pages only: the partial pages at the two ends may hold other data.
        return std::make_pair((lo + page - 1) / page * page, hi / page * page);
    }();
    if (span.second > span.first) madvise(reinterpret_cast<void*>(span.first), span.second - span.first, MADV_DONTNEED);
}
}  // namespace

const EmbeddedBlob* FindEmbedded(const std::string& name) {
    for (const EmbeddedBlob& b : AllEmbedded())
        if (name == b.name) return &b;
    return nullptr;
}

void IncbinAdd(const std::string& name, const void* data, std::size_t size) { registry()[name] = {data, size}; }

bool IncbinAdd(const std::string& name) {
    const EmbeddedBlob* b = FindEmbedded(name);
    if (!b) return false;
    registry()[name] = {b->data, b->size, true};
    return true;
}

void IncbinClear() { registry().clear(); }

void ReleaseEmbeddedPages() { ReleaseBuiltPages(); }

bool RegisteredBytes(const std::string& address, const std::uint8_t*& data, std::size_t& size) {
    if (address.rfind(kIncbin, 0) != 0) return false;
    auto it = registry().find(address.substr(sizeof(kIncbin) - 1));
    if (it == registry().end()) return false;
    data = static_cast<const std::uint8_t*>(it->second.data);
    size = it->second.size;
    return true;
}

bool LoadBytes(const std::string& address, std::vector<std::uint8_t>& out) {
    out.clear();
    if (address.rfind(kIncbin, 0) == 0) {
        auto it = registry().find(address.substr(sizeof(kIncbin) - 1));
        if (it == registry().end()) return false;
        const auto* p = static_cast<const std::uint8_t*>(it->second.data);
        out.assign(p, p + it->second.size);
        if (it->second.built) ReleaseBuiltPages();
        return true;
    }
    std::FILE* f = std::fopen(address.c_str(), "rb");
    if (!f) return false;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

std::string TStream::ReadLine() {
    std::string line;
    while (pos_ < bytes_.size()) {
        std::uint8_t c = bytes_[pos_++];
        if (c == '\n' || c == 0) break;
        if (c != '\r') line.push_back(static_cast<char>(c));
    }
    return line;
}

std::shared_ptr<TStream> ReadFile(const std::string& address) {
    std::vector<std::uint8_t> bytes;
    if (!LoadBytes(address, bytes)) return nullptr;
    return std::make_shared<TStream>(std::move(bytes));
}

}  // namespace plat
