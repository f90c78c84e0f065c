/*
 * Runs purchases through a sheet and a small state machine kept per purchase id. A confirmed sheet
 * becomes a Paid or Pending record, or none when payment fails; a frame boundary hands Paid ones
 * to the handler and marks them Delivered, and finish() marks them Finishing so that a later
 * boundary erases them. Touches and scripts meet in confirm() and cancel(), so both take the same
 * path. The handler is reached only through frameBoundary(), never from inside confirm() or buy().
 */
#include "platform/services/billing.hpp"

#include <algorithm>
#include <utility>

namespace hg {
namespace {

// The sheet's two buttons, side by side in the lower half of the portrait column,
// each a thumb's size or more.
PixelRect sheetButton(Vec2 screen, int which) {
    // The smaller ratio keeps the buttons inside the column on wide screens. At 1920 x 1080, k is
    // 0.84375 and the column 607.5 wide from x = 656.25, so confirm starts at 976.9 and cancel
    // ends at 943.1, either side of the centre at 960.
    const float k = std::min(screen.x / 720.0f, screen.y / 1280.0f);
    const float column = std::min(screen.x, screen.y * 720.0f / 1280.0f);
    const float left = (screen.x - column) * 0.5f;
    const float w = 280.0f * k;
    const float h = 110.0f * k;
    const float x = which == 0 ? left + column * 0.5f + 20.0f * k : left + column * 0.5f - 20.0f * k - w;
    return {x, screen.y * 0.62f, w, h};
}

}  // namespace

PixelRect purchaseConfirmButton(Vec2 screen) { return sheetButton(screen, 0); }
PixelRect purchaseCancelButton(Vec2 screen) { return sheetButton(screen, 1); }

void HouseBilling::note(const char* op, PurchaseId id, const std::string& product) const {
    if (observer_) observer_({op, id, product});
}

void HouseBilling::buy(const Product& product) {
    if (sheet_) return;
    sheet_ = product;
    note("sheet", 0, product.id);
}

void HouseBilling::onPurchase(std::function<void(const Purchase&)> handler) {
    handler_ = std::move(handler);
    // A new handler (a game started again) is owed every paid purchase it has not finished.
    for (auto& [id, p] : purchases_)
        if (p.state == State::Delivered) p.state = State::Paid;
}

void HouseBilling::finish(PurchaseId id) {
    // Only a Delivered purchase can be finished: an unknown id, or one still pending or not yet
    // handed over, is ignored.
    if (const auto it = purchases_.find(id); it != purchases_.end() && it->second.state == State::Delivered)
        it->second.state = State::Finishing;
}

bool HouseBilling::confirm(PaymentOutcome outcome) {
    if (sheet_) {
        // The id is moved out before the sheet closes, since the notes below refer to it by
        // reference.
        const std::string product = std::exchange(sheet_, std::nullopt)->id;
        confirmPressed_ = cancelPressed_ = false;
        if (outcome == PaymentOutcome::Fail) {
            note("failed", 0, product);
            return true;
        }
        const PurchaseId id = next_++;
        purchases_.emplace(id, Record{product, outcome == PaymentOutcome::Ok ? State::Paid : State::Pending});
        note(outcome == PaymentOutcome::Ok ? "paid" : "pending", id, product);
        return true;
    }
    if (outcome == PaymentOutcome::Hold) return false;
    bool any = false;
    for (auto it = purchases_.begin(); it != purchases_.end();) {
        if (it->second.state != State::Pending) {
            ++it;
            continue;
        }
        any = true;
        // Noted before the erase below, because the note refers to the record's own product
        // string.
        note(outcome == PaymentOutcome::Ok ? "paid" : "failed", it->first, it->second.product);
        if (outcome == PaymentOutcome::Ok) {
            it->second.state = State::Paid;
            ++it;
        } else {
            it = purchases_.erase(it);
        }
    }
    return any;
}

bool HouseBilling::cancel() {
    if (!sheet_) return false;
    note("cancelled", 0, sheet_->id);
    sheet_.reset();
    confirmPressed_ = cancelPressed_ = false;
    return true;
}

void HouseBilling::frameBoundary(const Deliver& deliver) {
    // Finished in an earlier call, which has been committed since.
    for (auto it = purchases_.begin(); it != purchases_.end();) {
        if (it->second.state == State::Finishing) {
            note("finished", it->first, it->second.product);
            it = purchases_.erase(it);
        } else {
            ++it;
        }
    }
    // With no handler, paid purchases stay Paid and wait for one; the finished ones above are
    // still dropped.
    if (!handler_) return;
    for (auto& [id, p] : purchases_) {
        if (p.state != State::Paid) continue;
        // Set before delivery, so a handler that runs at once can already call finish() on this
        // purchase.
        p.state = State::Delivered;
        note("delivered", id, p.product);
        const Purchase purchase{id, p.product};
        // The callback owns copies of the handler and the purchase, so it still works if
        // onPurchase() replaces handler_ or the record goes before it runs.
        const std::function<void(const Purchase&)> handler = handler_;
        deliver([handler, purchase] { handler(purchase); });
    }
}

std::optional<PurchaseSheet> HouseBilling::sheet() const {
    if (!sheet_) return std::nullopt;
    return PurchaseSheet{*sheet_, confirmPressed_, cancelPressed_};
}

void HouseBilling::touchDown(Vec2 p, Vec2 screen) {
    if (!sheet_) return;
    confirmPressed_ = purchaseConfirmButton(screen).contains(p);
    cancelPressed_ = purchaseCancelButton(screen).contains(p);
}

void HouseBilling::touchUp(Vec2 p, Vec2 screen) {
    if (!sheet_) return;
    // A button acts only when press and release both land on it; sliding off before lifting does
    // nothing.
    if (confirmPressed_ && purchaseConfirmButton(screen).contains(p))
        confirm(outcome_);
    else if (cancelPressed_ && purchaseCancelButton(screen).contains(p))
        cancel();
    confirmPressed_ = cancelPressed_ = false;
}

std::vector<HouseBilling::PurchaseState> HouseBilling::purchases() const {
    // Indexed by the State value, so the order must match the enum.
    static const char* const names[] = {"pending", "paid", "delivered", "finishing"};
    std::vector<PurchaseState> out;
    for (const auto& [id, p] : purchases_) out.push_back({id, p.product, names[static_cast<int>(p.state)]});
    return out;
}

}  // namespace hg
