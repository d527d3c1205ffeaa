#pragma once
// Embedded files and text streams.
// Files built into the executable are found by name (their path relative to tamsket/) and must be
// registered with IncbinAdd before "incbin::NAME" opens them. Any other address is a disk path.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The byte block built into the executable under `name`, or nullptr if the build has none.
struct EmbeddedBlob {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
const EmbeddedBlob* FindEmbedded(const std::string& name);
const std::vector<EmbeddedBlob>& AllEmbedded();

// Registers a block under `name` (case-sensitive). The second form registers the block the build
// embedded under that same name and returns false when there is none.
void IncbinAdd(const std::string& name, const void* data, std::size_t size);
bool IncbinAdd(const std::string& name);
// Forgets every registration (tests use it to start clean).
void IncbinClear();

// Reads the whole file at `address` ("incbin::NAME" or a disk path). False when it cannot be opened.
bool LoadBytes(const std::string& address, std::vector<std::uint8_t>& out);
// The bytes registered under an "incbin::NAME" address, in place; false when none are.
bool RegisteredBytes(const std::string& address, const std::uint8_t*& data, std::size_t& size);
// Drops the pages of the built-in files from this process (they fault back in from the executable
// when read again); reading a built-in file with LoadBytes does this itself.
void ReleaseEmbeddedPages();

// A read-only text stream: 8-bit text, one byte per character.
class TStream {
public:
    explicit TStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    // The next line: it ends at LF, a zero byte or the end of the stream; CR characters are dropped.
    std::string ReadLine();
    bool Eof() const { return pos_ >= bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Opens a stream over `address`; nullptr when the file cannot be opened.
std::shared_ptr<TStream> ReadFile(const std::string& address);
// The same for a file that anyone may have made (a level named on the command line): it must be a
// regular file of at most maxBytes. It is looked at before it is read, and opened without waiting,
// so a FIFO, a device or an endless file neither blocks nor floods the game. nullptr when the file
// cannot be opened (refusal left empty) or is refused (refusal says why).
std::shared_ptr<TStream> ReadFile(const std::string& address, std::size_t maxBytes, std::string& refusal);
inline std::string ReadLine(const std::shared_ptr<TStream>& s) { return s ? s->ReadLine() : std::string(); }
inline bool Eof(const std::shared_ptr<TStream>& s) { return !s || s->Eof(); }

}  // namespace plat
