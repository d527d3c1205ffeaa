#include "platform/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
}  // namespace

// A built-in file is read once to be decoded and kept only in decoded form, so the pages that held
// it need not stay resident. After each read the pages of all the built-in files (they lie back to
// back) are dropped from this process: reading one page faults its neighbours in with it, so
// dropping only the file just read would leave those. They are the executable's own read-only
// pages, so a later read faults them back in from the file unchanged.
void ReleaseEmbeddedPages() {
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

namespace {

bool IsIncbin(const std::string& address) { return address.rfind(kIncbin, 0) == 0; }

// The registered block an "incbin::" address names, or null.
const Registered* FindRegistered(const std::string& address) {
    auto it = registry().find(address.substr(sizeof(kIncbin) - 1));
    return it == registry().end() ? nullptr : &it->second;
}

void CopyRegistered(const Registered& r, std::vector<std::uint8_t>& out) {
    const auto* p = static_cast<const std::uint8_t*>(r.data);
    out.assign(p, p + r.size);
    if (r.built) ReleaseEmbeddedPages();
}

std::string TooLarge(std::size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

bool RegisteredBytes(const std::string& address, const std::uint8_t*& data, std::size_t& size) {
    if (!IsIncbin(address)) return false;
    const Registered* r = FindRegistered(address);
    if (!r) return false;
    data = static_cast<const std::uint8_t*>(r->data);
    size = r->size;
    return true;
}

bool LoadBytes(const std::string& address, std::vector<std::uint8_t>& out) {
    out.clear();
    if (IsIncbin(address)) {
        const Registered* r = FindRegistered(address);
        if (!r) return false;
        CopyRegistered(*r, out);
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

std::shared_ptr<TStream> ReadFile(const std::string& address, std::size_t maxBytes, std::string& refusal) {
    refusal.clear();
    if (IsIncbin(address)) {
        const Registered* r = FindRegistered(address);
        if (r && r->size > maxBytes) {
            refusal = TooLarge(maxBytes);
            return nullptr;
        }
        return ReadFile(address);
    }
    std::vector<std::uint8_t> bytes;
    // Looked at first (through any symbolic links), so that nothing but a regular file is opened at
    // all; looked at again once open, in case the name was changed in between.
    struct stat st;
    if (stat(address.c_str(), &st) != 0) return nullptr;
    auto acceptable = [&](const struct stat& s) {
        if (!S_ISREG(s.st_mode))
            refusal = "not a regular file";
        else if (static_cast<std::uintmax_t>(s.st_size) > maxBytes)
            refusal = TooLarge(maxBytes);
        return refusal.empty();
    };
    if (!acceptable(st)) return nullptr;
    const int fd = open(address.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    bool ok = fstat(fd, &st) == 0 && acceptable(st);
    if (ok) bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    while (ok) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // A file that grows while it is read is refused too.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            refusal = TooLarge(maxBytes);
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    close(fd);
    if (!ok) return nullptr;
    return std::make_shared<TStream>(std::move(bytes));
}

}  // namespace plat
