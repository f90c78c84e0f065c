#include "app/installed.hpp"

#include <SDL.h>

#include <string>
#include <system_error>

namespace hg::app {

const char* const kVersion = HOMEGUARD_VERSION;

std::filesystem::path defaultScenesDir() {
    namespace fs = std::filesystem;
    // SDL reads the program's own path; it needs no SDL_Init.
    if (char* base = SDL_GetBasePath()) {
        const fs::path installed = fs::path(base) / HOMEGUARD_DATA_FROM_BIN / "scenes";
        SDL_free(base);
        std::error_code ec;
        if (fs::is_directory(installed, ec)) return installed.lexically_normal();
    }
    return HOMEGUARD_SCENES_DIR;
}

}  // namespace hg::app
