#pragma once
// A timeline of tweens, intervals and callbacks. Children are placed at a time: appended after
// everything so far, joined to the start of the last placed tween, or inserted anywhere.
// Whatever happens within one frame is played in timeline order, so a tween that ends inside a
// frame has its end value applied (and its callbacks run) before the next one starts.
// Build a sequence completely (nested sequences included) before its first frame; its length is
// fixed by what it holds when a parent takes it.
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace eng {

class Sequence : public Tween {
public:
    Sequence();
    ~Sequence() override;

    std::shared_ptr<Sequence> Append(TweenPtr tween);
    std::shared_ptr<Sequence> Join(TweenPtr tween);
    std::shared_ptr<Sequence> Insert(float atPosition, TweenPtr tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> PrependInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(Callback callback);
    std::shared_ptr<Sequence> InsertCallback(float atPosition, Callback callback);

    bool Involves(Target target) const override;
    std::size_t ChildCount() const { return m_items.size(); }

protected:
    void ApplyPosition(float from, float to, bool fire) override;
    void RestartLoop() override;
    void MarkKilled() override;

private:
    struct Item {
        float start = 0.0f;
        TweenPtr tween;    // or a callback
        Callback callback;
        bool fired = false;
    };
    bool Adopt(const TweenPtr& tween);
    void Place(float start, TweenPtr tween);
    void Recompute();
    // Children back to their start (newest first), callbacks armed again; down to `to`.
    void RewindTo(float to);
    static float Span(const Tween& tween);

    std::vector<Item> m_items; // kept sorted by start, stable for equal starts
    float m_lastStart = 0.0f;
};

using SequencePtr = std::shared_ptr<Sequence>;

} // namespace eng
