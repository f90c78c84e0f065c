/*
 * Runs the hint cards as a queue of row numbers. Each frame, onFrame first queues rows whose
 * moment has come, then either counts down the card on screen or shows the earliest queued row
 * that is free to appear. A card that gets covered goes back to the front of the queue with its
 * remaining time kept. The bits in seen decide which moments are finished; show sets and stores
 * them. The codec at the end reads and writes the table rows that drive all this.
 */
#include "game/player/hints.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "game/defences/blade_towers.hpp"
#include "game/economy/buy_weapon.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/progress/stored_progress.hpp"
#include "game/scene_names.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {

// Indexed by the value of HintNeed: hintNeedName goes from value to name, and the row decoder
// turns a found position back into a value. A moment added or moved in the enum must get the same
// place here.
constexpr std::array<const char*, 7> kNeedNames{"firstRun", "weapon", "gift", "towerCharged",
                                                 "boss", "lostRun", "crystal"};

// FirstRun (0) gives 1, Gift (2) gives 4 and Crystal (6) gives 64.
std::int32_t bit(HintNeed need) { return std::int32_t{1} << static_cast<int>(need); }

// A fully transparent part without a picture does not count as drawn, so covered ignores it.
bool drawn(const UiPart& ui) { return ui.color.a > 0.0f || !ui.picture.empty(); }

// Every UI part from the object up stretches over its parent: it covers the screen.
bool fullScreen(const GameObject& o) {
    for (const GameObject* q = &o; q; q = q->parent())
        if (q->ui && (!q->ui->stretch || q->ui->world)) return false;
    return true;
}

// An object counts as within itself. covered uses this to leave out a panel that holds the card,
// since a card's own parent does not hide it.
bool within(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* q = &o; q; q = q->parent())
        if (q == &ancestor) return true;
    return false;
}

}  // namespace

const char* hintNeedName(HintNeed need) { return kNeedNames[static_cast<std::size_t>(need)]; }

void Hints::describe(Describe<Hints>& d) {
    d.FIELD(Rows)
        .FIELD(Weapons)
        .FIELD(Towers)
        .FIELD(GiftLane)
        .FIELD(GameOver)
        .FIELD(BossTags)
        .FIELD(seen)
        .HANDLER(DismissHint)
        .needs("Weapons", BuyWeapon_::kClassName)
        .needs("Towers", SpawnTowerLeft::kClassName)
        .needs("Towers", SpawnTowerRight::kClassName);
}

void Hints::onCreate() {
    const Store& store = engine().store();
    seen = loadInt(store, "HintsSeen", 0);
    // Hints turned off in the settings: the cards stay hidden and nothing is marked shown.
    if (loadInt(store, "SettingHints", 1) == 0) seen = ~std::int32_t{0};
    for (const HintRow& row : Rows)
        if (GameObject* card = scene().get(row.card)) card->setActive(false);
    // Keeps one slot per row, since onFrame and show index it by row number. Zero means the row
    // has not stepped aside.
    remaining_.assign(Rows.size(), 0.0f);
}

// Tests whether a moment holds right now, regardless of whether its hint was shown. Weapon and
// TowerCharged also require FirstRun, so they do not arise while the game is paused or the home is
// gone.
bool Hints::needed(HintNeed need) const {
    switch (need) {
        case HintNeed::FirstRun: {
            // The run is on while the home stands and the game runs.
            return scene().find(tags::Home) && engine().timeScale() > 0.0f;
        }
        case HintNeed::Weapon: {
            const GameObject* o = scene().get(Weapons);
            const BuyWeapon_* w = o ? o->get<BuyWeapon_>() : nullptr;
            if (!w) return false;
            int cheapest = 0;
            // Zero serves both as an unused price and as "none found yet": costs of 0, 300, 200
            // and 500 leave 200. If no price is positive, the moment never holds.
            for (int cost : {w->costBarrier, w->costMissile, w->costPoison, w->costCliner})
                if (cost > 0 && (cheapest == 0 || cost < cheapest)) cheapest = cost;
            return cheapest > 0 && ScoreInGame::scoreInGame >= cheapest && needed(HintNeed::FirstRun);
        }
        case HintNeed::Gift: {
            const GameObject* lane = scene().get(GiftLane);
            if (!lane) return false;
            // Children that are being removed or are inactive do not count, so a gift on its way
            // out does not bring up a card.
            return std::any_of(lane->children().begin(), lane->children().end(), [&](Handle h) {
                const GameObject* gift = scene().get(h);
                return gift && !gift->removing() && gift->activeInHierarchy();
            });
        }
        case HintNeed::TowerCharged: {
            const GameObject* o = scene().get(Towers);
            if (!o || !needed(HintNeed::FirstRun)) return false;
            const auto* left = o->get<SpawnTowerLeft>();
            const auto* right = o->get<SpawnTowerRight>();
            return (left && left->boolRecharge) || (right && right->boolRecharge);
        }
        case HintNeed::Boss:
            return std::any_of(BossTags.begin(), BossTags.end(), [&](const std::string& tag) {
                for (const GameObject* boss : scene().withTag(tag))
                    if (!boss->removing() && boss->activeInHierarchy()) return true;
                return false;
            });
        case HintNeed::LostRun: {
            const GameObject* screen = scene().get(GameOver);
            return screen && screen->activeInHierarchy();
        }
        case HintNeed::Crystal:
            // Compares with the count taken on the first onFrame, so crystals saved from earlier
            // runs do not trigger the hint; only a gain in this scene does.
            return TextCristal::countCristal > crystalsAtStart_;
    }
    return false;
}

// Looks for an active, drawn, full-screen part with a strictly higher order than the card. A card
// of order 10 is covered by a panel of order 11 but not by another of order 10. A card without a
// UI part is taken as order 0.
bool Hints::covered(const GameObject& card) const {
    const int order = card.ui ? card.ui->order : 0;
    for (Handle h : scene().uiObjects()) {
        const GameObject* o = scene().get(h);
        if (!o || o == &card || !o->ui || o->removing() || !o->activeInHierarchy()) continue;
        if (o->ui->order <= order || !drawn(*o->ui) || !fullScreen(*o) || within(card, *o)) continue;
        return true;
    }
    return false;
}

void Hints::onFrame(float dt) {
    if (!started_) {
        // After every first frame of the scene: the crystal count is loaded by now.
        started_ = true;
        crystalsAtStart_ = TextCristal::countCristal;
    }
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const int row = static_cast<int>(i);
        // Skips moments already shown and rows on screen or in line, so a row stands in the queue
        // at most once. Two rows sharing a moment may both be queued; after one is shown, the
        // check further down drops the other.
        if ((seen & bit(Rows[i].need)) || row == current_ || std::find(queue_.begin(), queue_.end(), row) != queue_.end())
            continue;
        if (needed(Rows[i].need)) queue_.push_back(row);
    }

    if (current_ >= 0) {
        const HintRow& row = Rows[static_cast<std::size_t>(current_)];
        GameObject* card = scene().get(row.card);
        // The card's object is gone, so there is nothing to hide. Clearing current_ lets the queue
        // move on in the next frame.
        if (!card) {
            current_ = -1;
            return;
        }
        if (!waiting(current_)) {
            left_ -= dt;
            const bool fingerOnField = std::any_of(engine().input().touches.begin(), engine().input().touches.end(),
                                                   [](const Touch& t) { return !t.onPanel; });
            // Counts one unbroken hold: a frame without a finger off the panels sets it back to
            // zero. With holdSeconds at 0.5, two separate holds of 0.3 seconds do not dismiss the
            // card.
            held_ = fingerOnField ? held_ + dt : 0.0f;
            if (left_ <= 0.0f || (row.holdSeconds > 0.0f && held_ >= row.holdSeconds)) hide();
            return;
        }
        // Under a panel the card steps aside, hidden, keeping the time it has left,
        // so that a card the player can see (the lost run's, on the game-over screen)
        // may show meanwhile.
        remaining_[static_cast<std::size_t>(current_)] = left_;
        card->setActive(false);
        // Going to the front lets this row be tried before the others once it is uncovered. The
        // loop below runs in the same frame, so another card can take its place at once.
        queue_.insert(queue_.begin(), current_);
        current_ = -1;
    }

    // The first moment in line that can show now. One that no longer holds (a gift
    // flown off is no longer a gift to tap) waits for its next time; a card that
    // stepped aside comes back with its time left.
    for (auto it = queue_.begin(); it != queue_.end();) {
        const int row = *it;
        const HintRow& r = Rows[static_cast<std::size_t>(row)];
        // A row that stepped aside already has its seen bit, set when it was first shown. Without
        // this exception the next check would drop it and its remaining time would be lost.
        const bool aside = remaining_[static_cast<std::size_t>(row)] > 0.0f;
        // A row dropped because its moment passed is still unseen, so the scan at the top can
        // queue it again later.
        if (!scene().get(r.card) || (!aside && (!needed(r.need) || (seen & bit(r.need))))) {
            it = queue_.erase(it);
            continue;
        }
        // A waiting row keeps its place while the rows behind it are tried.
        if (waiting(row)) {
            ++it;
            continue;
        }
        // The erase ends the use of the iterator, and returning after show keeps it to one card at
        // a time.
        queue_.erase(it);
        show(row);
        return;
    }
}

// A card waits while a panel lies over it, and the lost run's while its screen is not up.
bool Hints::waiting(int row) const {
    // A missing card counts as waiting, so show is reached only for a row whose card exists.
    const HintRow& r = Rows[static_cast<std::size_t>(row)];
    const GameObject* card = scene().get(r.card);
    return !card || covered(*card) || (r.need == HintNeed::LostRun && !needed(r.need));
}

// Puts a row on screen; onFrame calls it only with no current card and after waiting has returned
// false.
void Hints::show(int row) {
    const HintRow& r = Rows[static_cast<std::size_t>(row)];
    GameObject* card = scene().get(r.card);
    current_ = row;
    float& aside = remaining_[static_cast<std::size_t>(row)];
    // A card of 8 seconds that was covered after 3 comes back for the other 5. Its slot is then
    // cleared, so it no longer counts as set aside.
    left_ = aside > 0.0f ? aside : r.seconds;
    aside = 0.0f;
    held_ = 0.0f;
    // The moment is marked when its card appears, not when it is dismissed, so leaving the scene
    // midway does not bring the hint back. A card returning from aside finds its bit set and skips
    // the write.
    if (!(seen & bit(r.need))) {
        seen |= bit(r.need);
        storeInt(engine().store(), "HintsSeen", seen);
    }
    card->ui->anchor = r.anchor;
    card->ui->position = r.position;
    card->ui->size = r.size;
    card->ui->text = r.text;
    card->setActive(true);
}

// Does nothing when no card is up, so a tap arriving after the time ran out is harmless. The row
// is not queued again, because its bit is already set.
void Hints::hide() {
    if (current_ < 0) return;
    if (GameObject* card = scene().get(Rows[static_cast<std::size_t>(current_)].card)) card->setActive(false);
    current_ = -1;
}

void Hints::DismissHint() { hide(); }

}  // namespace hg::game

namespace hg {

std::string Codec<game::HintRow>::type() { return "hint row {need, card, text, anchor, position, size, seconds, holdSeconds}"; }

// Parts absent from the JSON leave the value in v as it was, and an unknown key is an error. Only
// the card is required.
void Codec<game::HintRow>::decode(game::HintRow& v, const Json& j, Resolver& r) {
    if (!j.is_object()) throw FieldError("expected a hint row {\"need\": ..., \"card\": ..., \"text\": ...}, got " + describeJson(j));
    for (const auto& [key, value] : j.items()) {
        try {
            if (key == "need") {
                std::string name;
                Codec<std::string>::decode(name, value, r);
                const auto at = std::find(game::kNeedNames.begin(), game::kNeedNames.end(), name);
                if (at == game::kNeedNames.end()) {
                    const std::string near = nearestName(name, std::vector<std::string>(game::kNeedNames.begin(), game::kNeedNames.end()));
                    throw FieldError("no moment " + quotedName(name) + (near.empty() ? "" : "; did you mean \"" + near + "\"?"));
                }
                v.need = static_cast<game::HintNeed>(at - game::kNeedNames.begin());
            } else if (key == "card") {
                Codec<ObjectRef>::decode(v.card, value, r);
            } else if (key == "text") {
                Codec<std::string>::decode(v.text, value, r);
            } else if (key == "anchor") {
                Codec<Vec2>::decode(v.anchor, value, r);
            } else if (key == "position") {
                Codec<Vec2>::decode(v.position, value, r);
            } else if (key == "size") {
                Codec<Vec2>::decode(v.size, value, r);
            } else if (key == "seconds") {
                Codec<float>::decode(v.seconds, value, r);
            } else if (key == "holdSeconds") {
                Codec<float>::decode(v.holdSeconds, value, r);
            } else {
                throw FieldError("not a part of a hint row");
            }
        } catch (const FieldError& e) {
            // Puts the key in front of the message, so an error in a long table names the part it
            // came from, as in "seconds: ...".
            throw FieldError(key + ": " + e.what());
        }
    }
    if (!v.card) throw FieldError("a hint row needs its \"card\"");
}

// Writes every part, including those still at their defaults, and the moment by name, so that
// decode can read the result back.
void Codec<game::HintRow>::encode(const game::HintRow& v, Json& out, const Resolver& r) {
    out = Json::object();
    out["need"] = game::hintNeedName(v.need);
    Codec<ObjectRef>::encode(v.card, out["card"], r);
    out["text"] = v.text;
    Codec<Vec2>::encode(v.anchor, out["anchor"], r);
    Codec<Vec2>::encode(v.position, out["position"], r);
    Codec<Vec2>::encode(v.size, out["size"], r);
    out["seconds"] = v.seconds;
    out["holdSeconds"] = v.holdSeconds;
}

}  // namespace hg
