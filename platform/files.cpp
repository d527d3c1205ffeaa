#include "platform/files.h"

#include <cstdio>
#include <map>

namespace plat {

namespace {
struct Registered {
    const void* data;
    std::size_t size;
};
std::map<std::string, Registered>& registry() {
    static std::map<std::string, Registered> r;
    return r;
}
constexpr const char kIncbin[] = "incbin::";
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
    IncbinAdd(name, b->data, b->size);
    return true;
}

void IncbinClear() { registry().clear(); }

bool LoadBytes(const std::string& address, std::vector<std::uint8_t>& out) {
    out.clear();
    if (address.rfind(kIncbin, 0) == 0) {
        auto it = registry().find(address.substr(sizeof(kIncbin) - 1));
        if (it == registry().end()) return false;
        const auto* p = static_cast<const std::uint8_t*>(it->second.data);
        out.assign(p, p + it->second.size);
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
