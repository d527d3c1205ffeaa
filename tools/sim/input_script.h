#pragma once
// The input script of tamsket-sim: one event a line, "#" starts a comment.
//   F down KEY | F up KEY | F press KEY | F mouse X Y | F click      (KEY: left right space esc)
#include <string>
#include <vector>

namespace sim {

struct InputEvent {
    enum Kind { Down, Up, Press, Mouse, Click } kind;
    int frame = 0;
    int key = 0;  // platform key code
    int x = 0, y = 0;
};

// Parses the script text; on a bad line returns false with `error` naming the line.
bool ParseInputScript(const std::string& text, std::vector<InputEvent>& out, std::string& error);

// Applies the events due in `frame` to the platform's headless input; presses and clicks put
// their release into the following frame.
class InputPlayer {
public:
    explicit InputPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}
    void apply(int frame);

private:
    std::vector<InputEvent> events_;
};

}  // namespace sim
