/*
 * Checks the PNG writer by itself, then the pictures that a hidden window writes through it. A
 * small decoder turns a file back into a size and pixels, testing its framing and checksums on the
 * way, and both kinds of test read through it. A window test opens a backend with a picture path
 * and a delay, loads a scene from text, runs the engine until the backend returns, and then looks
 * at single pixels whose places follow from the layout. These tests are skipped where no window
 * opens.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/sdl/png_writer.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace hg::sdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG stores its numbers with the high byte first. The bytes are widened before the shift, since a
// byte of 128 or more shifted by 24 as a plain int would reach the sign bit. The caller makes sure
// that four bytes are there.
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Pixels run row by row from the top, four bytes each, with no padding and without the filter byte
// that starts each row in the file.
struct Decoded {
    int width = 0;
    int height = 0;
    Bytes rgba;
};

// Reads back what the writer makes (RGBA8, filter 0, stored deflate blocks), checking
// every chunk's CRC and the zlib stream's Adler-32 on the way.
Decoded decode(const Bytes& png) {
    const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    Decoded out;
    Bytes z;
    // A chunk is a length, a type, the data and a CRC, four bytes each but for the data. So 12
    // bytes is the smallest chunk, an empty one such as the closing IEND, and the first starts
    // after the 8-byte signature.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t len = be32(png, at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The CRC covers the type and the data but not the length, hence the start at 4 and the 4
        // extra bytes.
        EXPECT_EQ(crc32(png.data() + at + 4, len + 4), be32(png, at + 8 + len)) << type;
        if (type == "IHDR") {
            out.width = static_cast<int>(be32(png, at + 8));
            out.height = static_cast<int>(be32(png, at + 12));
            EXPECT_EQ(png[at + 16], 8);  // bits per channel
            EXPECT_EQ(png[at + 17], 6);  // RGBA
        }
        // One zlib stream may be cut across several IDAT chunks at any byte, so the pieces are
        // joined before they are read.
        if (type == "IDAT") z.insert(z.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8), png.begin() + static_cast<std::ptrdiff_t>(at + 8 + len));
        at += 12 + len;
    }
    Bytes raw;
    // The zlib stream opens with a two-byte header, which is stepped over.
    std::size_t at = 2;
    for (bool last = false; !last;) {
        // The low bit of a block's first byte marks the last block. After it come the length, low
        // byte first, and the same length with its bits inverted: a block of 65535 bytes reads FF
        // FF 00 00.
        last = z[at] & 1;
        const std::size_t len = z[at + 1] | (z[at + 2] << 8);
        EXPECT_EQ(len ^ 0xFFFF, static_cast<std::size_t>(z[at + 3] | (z[at + 4] << 8)));
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5), z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
        at += 5 + len;
    }
    // After the last block, `at` stands on the Adler-32, stored high byte first unlike the block
    // lengths. It is taken over the unpacked rows with their filter bytes, so it must be checked
    // before those are dropped.
    EXPECT_EQ(adler32(raw.data(), raw.size()), be32(z, at));
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        // Each row is one filter byte longer than its pixels: at 300 pixels a row takes 1201
        // bytes, so row 2 starts at 2402.
        const std::size_t row = static_cast<std::size_t>(y) * (stride + 1);
        EXPECT_EQ(raw[row], 0) << "filter of row " << y;
        out.rgba.insert(out.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + stride));
    }
    return out;
}

TEST(PngWriter, ChecksumsMatchTheirStandards) {
    const std::string check = "123456789";
    // The decoder checks files with the writer's own checksum functions, so a wrong one would
    // agree with itself there. Known answers from outside pin both down.
    EXPECT_EQ(crc32(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xCBF43926u);
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(adler32(reinterpret_cast<const std::uint8_t*>(wiki.data()), wiki.size()), 0x11E60398u);
}

TEST(PngWriter, PixelsRoundTripAcrossManyDeflateBlocks) {
    // 300 x 200 RGBA is 240 kB of rows: four stored blocks of at most 64 kB each.
    const int w = 300;
    const int h = 200;
    Bytes pixels(static_cast<std::size_t>(w * h * 4));
    // i * 7 alone repeats every 256 bytes; the slow second term shifts the pattern, so bytes that
    // land in the wrong place are likely to show.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 1031);
    const Decoded d = decode(encodePng(w, h, pixels.data()));
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
    EXPECT_EQ(d.rgba, pixels);
}

// A hidden offscreen window that writes what it shows to `path` after `seconds`;
// null, with `error` set, on a machine that cannot open one.
std::unique_ptr<SdlBackend> offscreen(const std::filesystem::path& path, double seconds, const Figures& figures,
                                      std::string& error, int width = 0, int height = 0) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A picture left by an earlier run would otherwise be read as this run's result.
    std::filesystem::remove(path);
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.screenshotPath = path.string();
    options.screenshotAfter = seconds;
    return SdlBackend::open(options, figures, error);
}

Decoded readShot(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. A file that does
    // not open gives no bytes, and the empty result below then fails the caller's size check
    // before a pixel is looked up.
    const Bytes png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(png.empty());
    return png.empty() ? Decoded{} : decode(png);
}

TEST(Screenshot, WritesWhatTheWindowShowsAndExits) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "homeguard_screenshot_test.png";
    const Figures figures;
    std::string error;
    std::unique_ptr<SdlBackend> backend = offscreen(path, 0.25, figures, error);
    if (!backend) GTEST_SKIP() << "no offscreen window: " << error;

    Registry registry;
    MemoryStore store;
    HouseAds ads;
    const EngineSetup setup{
        .registry = &registry,
        .store = &store,
        .backend = backend.get(),
        .ads = &ads};
    Engine engine(setup);
    // A red panel over the left half of the top quarter, on a blue field.
    engine.loadSceneText(R"({"objects": [
        {"name": "Main Camera", "camera": {"orthographicSize": 5, "background": "#2050a0"}},
        {"name": "Panel", "ui": {"anchor": [0, 0], "position": [180, 160], "size": [360, 320], "color": "#ff0000"}}]})",
                         "test");
    ASSERT_EQ(backend->run(engine), 0);
    EXPECT_GE(engine.unscaledTime(), 0.25 - 1e-9) << "it ran the seconds asked for first";

    const Decoded d = readShot(path);
    ASSERT_EQ(d.width, 720);
    ASSERT_EQ(d.height, 1280);
    // The row width is fixed at 720, so this holds only after the size checks above. Pixel (180,
    // 160) starts at byte (160 x 720 + 180) x 4 = 461520.
    const auto pixel = [&](int x, int y) { return &d.rgba[(static_cast<std::size_t>(y) * 720 + static_cast<std::size_t>(x)) * 4]; };
    const std::uint8_t* panel = pixel(180, 160);
    EXPECT_EQ(panel[0], 255);
    EXPECT_EQ(panel[1], 0);
    EXPECT_EQ(panel[2], 0);
    // The field keeps the camera's blue (the ground adds a little texture, not another colour).
    const std::uint8_t* field = pixel(540, 900);
    EXPECT_GT(field[2], field[0]);
    EXPECT_GT(field[2], 100);
    std::filesystem::remove(path);
}

// A landscape window shows the field as the centred portrait column, the camera's
// margin colour beside it, and the UI on the column.
TEST(Screenshot, AWideWindowFillsTheMarginsBesideTheField) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "homeguard_wide_screenshot_test.png";
    const Figures figures;
    std::string error;
    std::unique_ptr<SdlBackend> backend = offscreen(path, 0.1, figures, error, 1400, 800);
    if (!backend) GTEST_SKIP() << "no offscreen window: " << error;

    Registry registry;
    MemoryStore store;
    HouseAds ads;
    Engine engine({.registry = &registry, .store = &store, .backend = backend.get(), .ads = &ads});
    engine.loadSceneText(R"({"objects": [
        {"name": "Main Camera", "camera": {"orthographicSize": 5, "background": "#2050a0", "margin": "#ff0000"}},
        {"name": "Panel", "ui": {"anchor": [0, 0], "position": [180, 160], "size": [360, 320], "color": "#00ff00"}}]})",
                         "test");
    ASSERT_EQ(backend->run(engine), 0);

    const Decoded d = readShot(path);
    ASSERT_EQ(d.width, 1400);
    ASSERT_EQ(d.height, 800);
    const auto pixel = [&](int x, int y) { return &d.rgba[(static_cast<std::size_t>(y) * 1400 + static_cast<std::size_t>(x)) * 4]; };
    // The column is 450 pixels wide (800 x 9 / 16), from x 475 to 925.
    for (const int x : {0, 300, 470, 930, 1100, 1399}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(x, 700)[0], 255);
        EXPECT_EQ(pixel(x, 700)[1], 0);
        EXPECT_EQ(pixel(x, 700)[2], 0);
    }
    // These points and the ones above stand five pixels to either side of the column's edges: 470
    // and 480 around 475, 920 and 930 around 925. Row 700 lies below the panel, so the field
    // itself shows there.
    for (const int x : {480, 700, 920}) {
        SCOPED_TRACE(x);
        EXPECT_GT(pixel(x, 700)[2], pixel(x, 700)[0]) << "the field keeps the camera's blue";
    }
    const std::uint8_t* panel = pixel(480, 20);
    EXPECT_EQ(panel[0], 0);
    EXPECT_EQ(panel[1], 255) << "the panel hangs from the column's top left corner";
    // Five pixels left of the column the margin's pure red must show, with no green from a panel
    // hung from the window's corner.
    EXPECT_EQ(pixel(470, 20)[1], 0);
    std::filesystem::remove(path);
}

// An ad on screen is what the window shows: the service's own opaque panel over the
// whole game, with its tip and, for a rewarded ad, the close button from the start.
TEST(Screenshot, AnAdOnScreenCoversTheGameWithItsPanel) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "homeguard_ad_screenshot_test.png";
    const Figures figures;
    std::string error;
    std::unique_ptr<SdlBackend> backend = offscreen(path, 0.5, figures, error);
    if (!backend) GTEST_SKIP() << "no offscreen window: " << error;

    Registry registry;
    MemoryStore store;
    HouseAds ads;
    Engine engine({.registry = &registry, .store = &store, .backend = backend.get(), .ads = &ads});
    engine.loadSceneText(R"({"ads": {"loadSeconds": 0.1, "rewardedSeconds": 5, "tips": ["Watch the gap on the left"]},
        "objects": [{"name": "Main Camera", "camera": {"orthographicSize": 5, "background": "#ff0000"}},
                    {"name": "Panel", "ui": {"anchor": [0, 0], "size": [2000, 3000], "color": "#00ff00"}}]})",
                         "test");
    ads.initialize({});
    const AdId ad = ads.create(AdKind::Rewarded, "unit");
    ads.request(ad);
    // Ten frames of 1/60 s come to about 0.17 s, past the 0.1 s the scene gives for loading, so
    // the ad is due to be ready before it is shown.
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60.0);
    ads.show(ad);
    engine.frame(1.0 / 60.0);
    ASSERT_TRUE(engine.adOnScreen());
    // The ad lasts 5 s and the picture is asked for after 0.5 s, so the ad is still up when it is
    // taken.
    ASSERT_EQ(backend->run(engine), 0);

    const Decoded d = readShot(path);
    ASSERT_EQ(d.width, 720);
    const auto pixel = [&](int x, int y) { return &d.rgba[(static_cast<std::size_t>(y) * 720 + static_cast<std::size_t>(x)) * 4]; };
    // The scene is red under an oversized green panel, so a gap in the ad at either corner or in
    // the middle would show as a strong red or green.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{360, 640}, std::pair{700, 1270}}) {
        const std::uint8_t* p = pixel(x, y);
        EXPECT_LT(p[0], 80) << x << "," << y << ": none of the game's red";
        EXPECT_LT(p[1], 80) << x << "," << y << ": none of the game's green";
    }
    const PixelRect close = adCloseButton({720.0f, 1280.0f});
    // The middle of the button is where the strokes of the cross meet, so one bright pixel is
    // enough to find it.
    const std::uint8_t* cross = pixel(static_cast<int>(close.x + close.w * 0.5f), static_cast<int>(close.y + close.h * 0.5f));
    EXPECT_GT(cross[0], 200) << "the close button's cross is drawn";
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace hg::sdl
