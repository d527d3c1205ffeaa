/*
 * Turns script text into a list of events and later feeds them to the platform's injected input,
 * frame by frame. ParseInputScript reads a line at a time, looks key names up in a fixed table and
 * stops at the first line it cannot read. InputPlayer keeps the list unchanged and scans all of it
 * on each apply, so the script need not be sorted by frame. Within one frame, events are injected
 * in script order.
 */
#include "tools/sim/input_script.h"

#include <sstream>

#include "platform/input.h"

namespace sim {

namespace {
bool keyCode(const std::string& name, int& code) {
    static const struct {
        const char* name;
        int code;
    } keys[] = {{"left", plat::KEY_LEFT}, {"right", plat::KEY_RIGHT}, {"space", plat::KEY_SPACE}, {"esc", plat::KEY_ESCAPE}};
    for (const auto& k : keys)
        if (name == k.name) {
            code = k.code;
            return true;
        }
    return false;
}
}  // namespace

bool ParseInputScript(const std::string& text, std::vector<InputEvent>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // The comment is cut off before parsing, so a line holding only a comment yields no word
        // and is skipped, though it still counts in lineNo.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        InputEvent ev{};
        std::string verb, extra;
        bool ok = true;
        try {
            std::size_t used = 0;
            ev.frame = std::stoi(first, &used);
            // stoi stops at the first non-digit, so "12x" gives used = 2 against a size of 3 and
            // is rejected. Text without a number, or one too large for int, throws and ends up in
            // the catch.
            ok = used == first.size() && ev.frame >= 0;
        } catch (...) {
            ok = false;
        }
        if (ok) ok = static_cast<bool>(words >> verb);
        if (ok) {
            if (verb == "down" || verb == "up" || verb == "press") {
                std::string key;
                ev.kind = verb == "down" ? InputEvent::Down : verb == "up" ? InputEvent::Up : InputEvent::Press;
                ok = (words >> key) && keyCode(key, ev.key);
            } else if (verb == "mouse") {
                ev.kind = InputEvent::Mouse;
                ok = static_cast<bool>(words >> ev.x >> ev.y);
            } else if (verb == "click") {
                ev.kind = InputEvent::Click;
            } else {
                ok = false;
            }
        }
        // A leftover word makes the line bad, as in "5 click 3".
        if (ok && (words >> extra)) ok = false;
        if (!ok) {
            error = "input script line " + std::to_string(lineNo) + ": cannot read \"" + line + "\"";
            return false;
        }
        // Events from earlier lines stay in out when a later line fails.
        out.push_back(ev);
    }
    return true;
}

void InputPlayer::apply(int frame) {
    for (const InputEvent& ev : events_) {
        bool now = ev.frame == frame;
        // A press at frame 5 goes down when apply gets 5 and up when it gets 6, so the caller must
        // pass consecutive frames or the key stays down.
        bool release = ev.frame + 1 == frame;
        switch (ev.kind) {
            case InputEvent::Down:
                if (now) plat::InjectKey(ev.key, true);
                break;
            case InputEvent::Up:
                if (now) plat::InjectKey(ev.key, false);
                break;
            case InputEvent::Press:
                if (now) plat::InjectKey(ev.key, true);
                if (release) plat::InjectKey(ev.key, false);
                break;
            case InputEvent::Mouse:
                if (now) plat::InjectMouseMove(ev.x, ev.y);
                break;
            case InputEvent::Click:
                if (now) plat::InjectMouseButton(1, true);
                if (release) plat::InjectMouseButton(1, false);
                break;
        }
    }
}

}  // namespace sim
