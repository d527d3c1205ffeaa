#pragma once
// Decoding ahead. The start-up names the built-in pictures and sounds it is about to load, in the
// order it will load them; worker threads decode them while the main thread goes on (opening the
// display). LoadImage, LoadAnimImage and LoadSound of such an address then take the worker's result,
// waiting for it if need be, instead of decoding on the spot. The workers run the same decoding as
// the loading calls, and everything after it (the mask colour, the cells, the handle, the mixer's
// format) still happens in the loading call on the caller's thread, so every picture and sound ends
// exactly as loading it without decoding ahead leaves it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace plat {

// Starts decoding `addresses`: "incbin::NAME" of built-in files, one entry per load that will
// follow (a file loaded twice is named twice). Other addresses, and names the build has not
// embedded, are passed over; loading them decodes on the spot as always.
void DecodeAhead(const std::vector<std::string>& addresses);
// Waits for the workers and drops whatever was decoded ahead and never loaded.
void EndDecodeAhead();
// Worker threads for DecodeAhead: by default one per core up to eight, never more than there
// are files. 0 decodes nothing ahead.
void SetDecodeWorkers(unsigned n);

namespace preload {

// A picture as DecodePNG gives it.
struct Picture {
    bool ok = false;
    int w = 0, h = 0;
    bool hadAlpha = false;
    std::vector<std::uint8_t> rgba;
};

// The picture or sound decoded ahead for `address`, when one was for the bytes registered under
// it now; false when there is none (the caller decodes on the spot). Each is handed out once.
bool TakePicture(const std::string& address, Picture& out);
bool TakeSound(const std::string& address, Sound& out);

}  // namespace preload

}  // namespace plat
