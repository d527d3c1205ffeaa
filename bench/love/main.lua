-- Draws the frames of a dump that bench_draw made ("bench_draw --child dump DIR N") the way a LOVE
-- game draws its sprites: each picture one image, each animation cell a quad of it, every call
-- through love.graphics.draw with LOVE's own batching. Writes one line per frame to OUT: the time
-- from its clear to the end of its present, the camera it was drawn with, its draw calls, and 0
-- (bench_draw's own side writes there the time its game took).
-- With SHOT_FRAME and SHOT.png it also saves that frame's picture, to set beside the game's
-- (tamsket-sim --play --input tools/level/route.txt --shot SHOT_FRAME:game.png).
--
--   love bench/love DIR OUT [SHOT_FRAME SHOT.png]
local ffi = require("ffi")

-- The layout of bench/draw.cpp's Record.
ffi.cdef [[
typedef struct {
    int32_t img, frame;
    float x, y, left, top, w, h, rotation, sx, sy;
    uint8_t r, g, b, a;
    int32_t blend;
} Record;
]]
local RECORD = ffi.sizeof("Record")

-- The game's blend modes: 1 (masked) and 3 alpha, 2 solid, 4 light, 5 shade.
local BLENDS = {
    [1] = { "alpha", "alphamultiply" },
    [2] = { "replace", "alphamultiply" },
    [3] = { "alpha", "alphamultiply" },
    [4] = { "add", "alphamultiply" },
    [5] = { "multiply", "premultiplied" },
}

local function readAll(path)
    local f = assert(io.open(path, "rb"))
    local bytes = f:read("*a")
    f:close()
    return bytes
end

-- images.txt: the folder of the pictures, then one line per picture: name, cell size, cells.
-- The dump numbers the pictures from 0 in that order.
local function loadImages(dir)
    local images, count = {}, 0
    local lines = io.lines(dir .. "/images.txt")
    local root = lines()
    for line in lines do
        local name, w, h, cells = line:match("^(%S+) (%d+) (%d+) (%d+)$")
        w, h, cells = tonumber(w), tonumber(h), tonumber(cells)
        local image = love.graphics.newImage(love.filesystem.newFileData(readAll(root .. "/" .. name), name))
        local pw, ph = image:getDimensions()
        local cols = math.floor(pw / w)
        local quads = {}
        for i = 0, cells - 1 do
            quads[i] = love.graphics.newQuad((i % cols) * w, math.floor(i / cols) * h, w, h, pw, ph)
        end
        images[count] = { image = image, quads = quads }
        count = count + 1
    end
    return images
end

function love.run()
    local args = love.arg.parseGameArguments(arg)
    local dir, outPath = args[1], args[2]
    local shotFrame, shotPath = tonumber(args[3]), args[4]
    local frame = 0
    local images = loadImages(dir)
    local frames = assert(io.open(dir .. "/frames.bin", "rb"))
    local out = assert(io.open(outPath, "w"))
    local lg = love.graphics
    local rad = math.pi / 180
    local deadline = love.timer.getTime()

    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then return 0 end
        end
        local head = frames:read(12)
        if not head or #head < 12 then
            out:close()
            return 0
        end
        local camera = ffi.cast("const float*", head)
        local n = ffi.cast("const int32_t*", head)[2]
        local body = n > 0 and frames:read(n * RECORD) or ""
        local records = ffi.cast("const Record*", body)

        local t0 = love.timer.getTime()
        lg.origin()
        lg.clear(0, 0, 0, 1)
        local blend, r, g, b, a = -1, -1, -1, -1, -1
        for i = 0, n - 1 do
            local q = records[i]
            if q.blend ~= blend then
                blend = q.blend
                local mode = BLENDS[blend] or BLENDS[3]
                lg.setBlendMode(mode[1], mode[2])
            end
            if q.r ~= r or q.g ~= g or q.b ~= b or q.a ~= a then
                r, g, b, a = q.r, q.g, q.b, q.a
                lg.setColor(r / 255, g / 255, b / 255, a / 255)
            end
            if q.img >= 0 then
                local image = images[q.img]
                lg.draw(image.image, image.quads[q.frame], q.x, q.y, q.rotation * rad, q.sx, q.sy, -q.left, -q.top)
            else
                lg.push()
                lg.translate(q.x, q.y)
                lg.rotate(q.rotation * rad)
                lg.scale(q.sx, q.sy)
                lg.rectangle("fill", q.left, q.top, q.w, q.h)
                lg.pop()
            end
        end
        local calls = lg.getStats().drawcalls
        frame = frame + 1
        if frame == shotFrame then
            lg.captureScreenshot(function(picture)
                local f = assert(io.open(shotPath, "wb"))
                f:write(picture:encode("png"):getString())
                f:close()
            end)
        end
        lg.present()
        local t1 = love.timer.getTime()
        out:write(string.format("%.9g %g %g %d 0\n", t1 - t0, camera[0], camera[1], calls))

        deadline = deadline + 1 / 60
        local wait = deadline - love.timer.getTime()
        if wait > 0 then love.timer.sleep(wait) end
    end
end
