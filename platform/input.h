#pragma once
// Polled keyboard and mouse input. The window back end reads SDL events when the frame is flipped;
// the headless back end plays an input script of events per frame.
#include <string>

namespace plat {

enum KeyCode { KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_LEFT = 37, KEY_RIGHT = 39 };

// Presses since the last call for this key; reading clears the count.
int KeyHit(int key);
// Held now, or pressed and released again since the frame began: a tap shorter than a frame is
// seen held in one frame and released in the next.
bool KeyDown(int key);
int MouseX();
int MouseY();
int MouseHit(int button);   // 1: left button
bool MouseDown(int button);  // as KeyDown, for the button (1: left)
// The window was closed (or Quit chosen from the desktop).
bool AppTerminate();
// Opens a web address with the desktop's opener, xdg-open (never through a shell). The headless
// back end only notes the address.
void OpenURL(const std::string& url);
// The address last given to OpenURL ("" before any).
const std::string& LastOpenedURL();
// Starts the next frame's input: forgets the taps the last frame saw, then reads the pending
// events. Flip calls it once a frame.
void PollSystem();

// ---- headless input: what a script or a test feeds in ----
void InjectKey(int key, bool down);    // a press counts as a hit
void InjectMouseMove(int x, int y);
void InjectMouseButton(int button, bool down);
void InjectTerminate();
// Forgets every key, button, count, the pointer position and a close request.
void ResetInput();

}  // namespace plat
