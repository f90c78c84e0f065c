#pragma once
// Purchases behind an interface, and the house billing service that the development
// build and the tests use: it shows its own purchase sheet (confirm, cancel).
//
// The game asks to buy a product; the service shows its sheet and, once the payment
// is through, hands the purchase to the game's handler at a frame boundary, on the
// game thread. The game grants it and says it is finished; until then the service
// hands it again to every new handler (after a restart too), so a purchase paid for
// is never lost. The game keeps the highest purchase number it has granted, so one
// handed again is never granted twice.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads.hpp"

namespace hg {

using PurchaseId = std::uint32_t;  // counts up from 1, never reused

struct Product {
    std::string id;     // what the game grants for it
    std::string title;  // what the sheet says is bought
    std::string price;  // as the sheet shows it
};

struct Purchase {
    PurchaseId id;
    std::string product;
};

// The sheet on screen, as the window draws it.
struct PurchaseSheet {
    Product product;
    bool confirmPressed;
    bool cancelPressed;
};
PixelRect purchaseConfirmButton(Vec2 screen);
PixelRect purchaseCancelButton(Vec2 screen);

// What the service says happened, for the trace.
struct PurchaseNote {
    const char* op;  // sheet, cancelled, pending, failed, paid, delivered, finished
    PurchaseId id;   // 0 while only the sheet is open
    const std::string& product;
};

class BillingService {
public:
    using Deliver = std::function<void(const std::function<void()>&)>;
    virtual ~BillingService() = default;

    // The game's side. A buy while a sheet is open is ignored.
    virtual void buy(const Product& product) = 0;
    // Every paid, unfinished purchase goes to the handler once; a new handler gets them all again.
    virtual void onPurchase(std::function<void(const Purchase&)> handler) = 0;
    // The purchase is granted and stored: forgotten at the next boundary, once the
    // call that granted it has been committed.
    virtual void finish(PurchaseId id) = 0;

    // The engine's side.
    virtual void setObserver(std::function<void(const PurchaseNote&)> observer) = 0;
    virtual void frameBoundary(const Deliver& deliver) = 0;
    virtual std::optional<PurchaseSheet> sheet() const = 0;
    virtual void touchDown(Vec2 p, Vec2 screen) = 0;
    virtual void touchUp(Vec2 p, Vec2 screen) = 0;
};

// What a confirmation does, for scripts: paid, pending (paid later or never), refused.
enum class PaymentOutcome { Ok, Hold, Fail };

// The house service: the sheet's confirm pays at once (or as a script says), cancel
// closes it for nothing. Its purchases outlive the game that made them, as a phone's
// store does: a game started again with the same service gets the unfinished ones.
class HouseBilling final : public BillingService {
public:
    void buy(const Product& product) override;
    void onPurchase(std::function<void(const Purchase&)> handler) override;
    void finish(PurchaseId id) override;

    void setObserver(std::function<void(const PurchaseNote&)> observer) override { observer_ = std::move(observer); }
    void frameBoundary(const Deliver& deliver) override;
    std::optional<PurchaseSheet> sheet() const override;
    void touchDown(Vec2 p, Vec2 screen) override;
    void touchUp(Vec2 p, Vec2 screen) override;

    // For scripts. Confirms the sheet on screen with this outcome; with no sheet, settles
    // the pending purchases (Ok pays, Fail refuses them). False when there was nothing to do.
    bool confirm(PaymentOutcome outcome);
    bool cancel();
    // What the window's confirm does from now on.
    void setOutcome(PaymentOutcome outcome) { outcome_ = outcome; }

    struct PurchaseState {
        PurchaseId id;
        std::string product;
        const char* state;  // pending, paid, delivered, finishing
    };
    std::vector<PurchaseState> purchases() const;

private:
    enum class State { Pending, Paid, Delivered, Finishing };
    struct Record {
        std::string product;
        State state;
    };
    void note(const char* op, PurchaseId id, const std::string& product) const;

    std::function<void(const PurchaseNote&)> observer_;
    std::function<void(const Purchase&)> handler_;
    std::map<PurchaseId, Record> purchases_;
    std::optional<Product> sheet_;
    bool confirmPressed_ = false;
    bool cancelPressed_ = false;
    PaymentOutcome outcome_ = PaymentOutcome::Ok;
    PurchaseId next_ = 1;
};

}  // namespace hg
