-- The window of the comparison: the game's 800x500, no vsync (the program paces itself, as the
-- game does on a display without a 60 Hz refresh), and only the modules that drawing needs.
function love.conf(t)
    t.identity = "tamsket-bench"
    t.window.title = "tamsket bench (LOVE)"
    t.window.width = 800
    t.window.height = 500
    t.window.vsync = 0
    t.window.resizable = false
    t.window.msaa = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
    t.modules.touch = false
end
