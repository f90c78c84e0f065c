#include "platform/core/trace.hpp"

#include <nlohmann/json.hpp>

namespace hg {

void Trace::write(const char* ev, Json fields) {
    Json line = Json::object();
    line["ev"] = ev;
    line["t"] = std::round(t_ * 1e6) / 1e6;
    line["frame"] = frame_;
    for (auto& [k, v] : fields.items()) line[k] = std::move(v);
    // A stray byte in a name (a damaged stored key) shows replaced rather than losing the line.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), out_);
}

}  // namespace hg
