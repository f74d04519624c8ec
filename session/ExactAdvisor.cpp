/*
 * Watches the desk on the table and has a worker search it for a win, then turns the answer into
 * hints, a winnable label and pop-ups. Update() polls the worker and compares desks; a new desk
 * goes through OnDeskChanged() to Analyse(), and the answer comes back through OnDone(). The
 * analysis in m_now (desk, job id, verdict, winning line) is shared by the hint and the label. On
 * a lost desk the player can start a second kind of search, which halves the undo history to find
 * the newest winnable record and restores it.
 */
#include "session/ExactAdvisor.h"

#include "engine/core/Application.h"
#include "engine/core/BusyRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "presentation/AnimationManager.h"
#include "presentation/AudioManager.h"
#include "rules/DeskChange.h"
#include "rules/GamePlayTool.h"
#include "rules/GameRules.h"
#include "rules/LocationCodes.h"
#include "session/GameStates.h"
#include "solver/exact/ExactLine.h"
#include "table/GameManager.h"
#include "ui/GameplayUI.h"
#include "ui/LocalizationManager.h"
#include "ui/UIManager.h"
#include "util/Existing.h"

#include <algorithm>

namespace {

// Wants the full layout of 7 piles and 4 foundations, and at least one card outside the
// foundations. A desk not yet dealt and a finished one both give false, so Update() starts no
// search on them.
bool HasCards(const DeskData& d) {
    if (d.Piles.size() != 7 || d.Foundations.size() != 4) return false;
    if (!d.Stock.empty() || !d.Waste.empty()) return true;
    for (const auto& p : d.Piles) {
        if (!p._list.empty()) return true;
    }
    return false;
}

// The pointer leads into `d` and holds only while that desk is unchanged; null when no place has
// the ID.
const CardData* Find(const DeskData& d, int id) {
    for (const auto& p : d.Piles) {
        for (const auto& c : p._list) {
            if (c.ID == id) return &c;
        }
    }
    for (const auto& f : d.Foundations) {
        for (const auto& c : f._list) {
            if (c.ID == id) return &c;
        }
    }
    for (const auto& c : d.Waste) {
        if (c.ID == id) return &c;
    }
    for (const auto& c : d.Stock) {
        if (c.ID == id) return &c;
    }
    return nullptr;
}

// Without a localization manager the key itself is shown.
std::string Text(const char* key) {
    LocalizationManager* loc = Existing<LocalizationManager>();
    return loc ? loc->GetLocalizedValue(key) : std::string(key);
}

} // namespace

void ExactAdvisor::Start() {
#if defined(__EMSCRIPTEN__)
    sliced = true;  // no threads in the browser: the search runs in slices of the frame
#endif
    m_worker = std::make_unique<ExactWorker>(sliced);
    if (eng::Application* app = eng::Application::Current()) {
        // The desktop loop sleeps while nothing moves: a result from the thread wakes it, and a
        // search in slices needs every frame.
        m_worker->SetOnResult([app] { app->RequestWake(); });
        // Both conditions are read at each check, so frames are asked for only while a sliced
        // search is running.
        m_wakeCheck = eng::BusyRegistry::Of(*app).AddWake("exact search in slices", [this] { return sliced && Searching(); });
    }
    if (GameplayUI* hud = Existing<GameplayUI>()) hud->exactHint = [this] { return HintPressed(); };
}

void ExactAdvisor::OnDestroy() {
    // The hint hook and the wake check both capture `this`, so they are taken back before the
    // object goes.
    if (GameplayUI* hud = Existing<GameplayUI>()) hud->exactHint = nullptr;
    if (eng::Application* app = eng::Application::Current(); app && m_wakeCheck) eng::BusyRegistry::Of(*app).Remove(m_wakeCheck);
    m_wakeCheck = 0;
    m_worker.reset();
}

// Either setting needs the verdict, so either one turns the solving on.
bool ExactAdvisor::Enabled() const {
    const GameStates* gs = Existing<GameStates>();
    return gs && (gs->playerStat.setting.ExactHint || gs->playerStat.setting.WinnableIndicator);
}

bool ExactAdvisor::IndicatorOn() const {
    const GameStates* gs = Existing<GameStates>();
    return gs && gs->playerStat.setting.WinnableIndicator;
}

// Gives the rules as they stand now, with defaults for a missing manager. A probe of an older desk
// must replace rerollCount with that record's own.
exact::ExactRules ExactAdvisor::Rules() const {
    const GameManager* gm = Existing<GameManager>();
    const GameStates* gs = Existing<GameStates>();
    exact::ExactRules r;
    if (gm) {
        r.draw1 = gm->IsDraw1();
        r.vegas = gm->IsVegas();
    }
    if (gs) r.rerollCount = gs->currentGameState.RerollCount;
    return r;
}

// The set is not narrowed to the present stock: a card that has since gone from the waste to a
// pile is in it too.
std::unordered_set<int> ExactAdvisor::SeenStockCards() const {
    // A stock card has been seen once it lay in the waste: now, or in a desk of the undo history.
    std::unordered_set<int> seen;
    const GameStates* gs = Existing<GameStates>();
    if (!gs) return seen;
    for (const auto& rec : gs->currentGameState.deskDatahistory) {
        for (const auto& c : rec.deskData.Waste) seen.insert(c.ID);
    }
    return seen;
}

// Empty in three cases: no table, an analysis that belongs to another desk, or a search that has
// not answered yet.
std::optional<exact::Verdict> ExactAdvisor::CurrentVerdict() const {
    const GameManager* gm = Existing<GameManager>();
    if (!gm || !(m_now.desk == gm->CurrentDeskData())) return std::nullopt;
    return m_now.verdict;
}

bool ExactAdvisor::Searching() const { return m_worker && m_worker->Busy(); }

void ExactAdvisor::Update() {
    if (!m_worker) return;
    GameManager* gm = Existing<GameManager>();
    GameStates* gs = Existing<GameStates>();
    if (!gm || !gs) return;
    // Polled before the desks are compared, so a win that arrives in the frame of the player's
    // move can still be used by OnDeskChanged() to follow its line.
    if (auto done = m_worker->Poll()) OnDone(std::move(*done));
    const DeskData& desk = gm->CurrentDeskData();
    if (!HasCards(desk) || gm->isAutoComplete || gs->currentGameState.isDone) return;
    // Desks are compared by content, so moves, undos and new deals are all noticed here without a
    // call from the code that made them.
    if (!m_seen || !(*m_seen == desk)) {
        m_seen = desk;
        OnDeskChanged(desk);
    } else if (IndicatorOn() != m_indicatorShown) {
        RefreshIndicator();  // the setting changed
    }
}

void ExactAdvisor::OnDeskChanged(const DeskData& desk) {
    m_noMoreOffered = false;
    m_countedIndicator = false;
    if (m_undoSearch.active) {
        // The player moved on: the search was for a history that is no more.
        m_undoSearch = UndoSearch{};
    }
    // Following the line keeps it: the desk is the one its next action makes.
    if (m_now.verdict == exact::Verdict::Win && !m_now.line.empty()) {
        DeskData next = m_now.desk;
        exact::ExactRules rules = Rules();
        int reroll = rules.rerollCount;
        // The action is tried on a copy. If that gives the new desk, the win is still proved and
        // no search is needed; only the played action leaves the line. Once the line is empty, the
        // next change takes the full path below.
        if (exact::ApplyAction(next, rules, reroll, m_now.line.front()) && next == desk) {
            m_now.desk = desk;
            m_now.line.erase(m_now.line.begin());
            RefreshIndicator();
            return;
        }
    }
    // Off the line: its moves are still the best first guesses for the new desk (most of a win
    // survives one move elsewhere), so the search tries them first.
    std::vector<exact::ExactGuideStep> guide;
    // Must come before the reset below, which clears the desk and line the guide is made from.
    if (m_now.verdict == exact::Verdict::Win && !m_now.line.empty()) guide = exact::GuideFromActions(m_now.desk, Rules(), m_now.line);
    m_now = Analysis{};
    m_now.desk = desk;
    // A hint asked for on the former desk is not shown on this one.
    m_hintWanted = false;
    RefreshIndicator();
    Analyse(desk, std::move(guide));
}

// A job is submitted even with both settings off; `solve` is then false, and the answer can still
// report that no moves are left.
void ExactAdvisor::Analyse(const DeskData& desk, std::vector<exact::ExactGuideStep> guide) {
    ExactWorker::Job job;
    job.guide = std::move(guide);
    job.desk = desk;
    job.rules = Rules();
    job.budgetMs = analyseBudgetMs;
    job.solve = Enabled();
    job.visible = !GamePlayTool::CheckisDone(desk);
    job.seen = SeenStockCards();
    // The id ties the answer to this analysis; OnDone() ignores answers with another id.
    m_now.job = m_worker->Submit(std::move(job));
}

void ExactAdvisor::OnDone(ExactWorker::Done done) {
    // Probe answers are handled first and never reach m_now, so the label and the hint keep
    // describing the desk on the table.
    if (m_undoSearch.active && done.id == m_undoSearch.job) {
        if (done.result.verdict == exact::Verdict::Win) {
            m_undoSearch.lo = m_undoSearch.probe;
        } else {
            m_undoSearch.hi = m_undoSearch.probe;  // UNKNOWN counts as not proved: look further back
        }
        NextProbe();
        return;
    }
    // An answer for a desk that has since been replaced.
    if (done.id != m_now.job) return;
    if (!done.result.error.empty()) eng::Log::Error("exact hint: {}", done.result.error);
    // An unsolved job leaves the verdict empty, which is not the same as Unknown: HintPressed()
    // may then start a new search.
    if (done.solved) {
        m_now.verdict = done.result.verdict;
        m_now.line = std::move(done.result.line);
    }
    RefreshIndicator();
    if (done.noMoreMoves && !m_noMoreOffered) ShowNoMoreMoves();
    // The flag is cleared first, so one press gives one hint. If the search found no answer,
    // ShowHint() falls back to the ordinary move finder.
    if (m_hintWanted) {
        m_hintWanted = false;
        ShowHint();
    }
}

// True means the press was dealt with here, now or when the search answers. False, as with the
// setting off or an Unknown verdict, leaves the hint to the caller.
bool ExactAdvisor::HintPressed() {
    const GameStates* gs = Existing<GameStates>();
    const GameManager* gm = Existing<GameManager>();
    if (!gs || !gm || !m_worker || !gs->playerStat.setting.ExactHint) return false;
    // The second case arises when the desk was examined with both settings off and the exact hint
    // was turned on afterwards: the desk is the same, but it has no verdict and nothing is
    // running.
    if (!(m_now.desk == gm->CurrentDeskData()) || (!m_now.verdict && !m_worker->Busy())) {
        m_now = Analysis{};
        m_now.desk = gm->CurrentDeskData();
        // Marks the desk as seen; otherwise Update() could take it for a new one, search again and
        // clear m_hintWanted.
        m_seen = m_now.desk;
        Analyse(m_now.desk);
    }
    if (!m_now.verdict) {
        m_hintWanted = true;  // shown when the search answers, within its budget
        return true;
    }
    if (*m_now.verdict == exact::Verdict::Unknown) return false;
    ShowHint();
    return true;
}

void ExactAdvisor::ShowHint() {
    GameManager* gm = Existing<GameManager>();
    GameplayUI* ui = Existing<GameplayUI>();
    AnimationManager* anim = Existing<AnimationManager>();
    if (!gm || !anim) return;
    if (m_now.verdict == exact::Verdict::Dead) {
        ShowLost();
        return;
    }
    if (m_now.verdict != exact::Verdict::Win || m_now.line.empty()) {
        if (ui) ui->MoveFinderHint();
        return;
    }
    // Foundation moves the player would make anyway are passed over when the move after them can
    // be made now.
    const DeskData& desk = gm->CurrentDeskData();
    std::size_t i = 0;
    while (i < m_now.line.size() && m_now.line[i].safe) ++i;
    // With a line of two safe moves and then a pile move, i is 2, and that pile move is shown if
    // the present desk allows it. If it does not, or the whole line is safe, the hint goes back to
    // the first action.
    if (i == m_now.line.size() || (!m_now.line[i].stock && !exact::IsPlayerMove(desk, m_now.line[i].move))) i = 0;
    const exact::ExactAction& a = m_now.line[i];
    m_shown = a;
    if (!a.stock) {
        anim->HintAnimation({a.move});
        return;
    }
    int presses = 0;
    // Counts the stock actions in a row from i: stock, stock, stock, move gives 3, and the
    // announcement names that number. A single press needs no announcement.
    while (i + static_cast<std::size_t>(presses) < m_now.line.size() && m_now.line[i + static_cast<std::size_t>(presses)].stock) {
        ++presses;
    }
    // A stock action has no card move to animate, so the list is empty.
    anim->HintAnimation({});
    if (presses > 1 && ui) {
        LocalizationManager* loc = Existing<LocalizationManager>();
        const std::string text = loc ? loc->FormatText(loc->GetLocalizedValue("Gameplay_Exact_Draw"), {std::to_string(presses)})
                                     : std::to_string(presses);
        ui->ShowAnnouncement(text);
    }
}

// Only offers the undo; the search through the history starts when the player accepts.
void ExactAdvisor::ShowLost() {
    UIManager* ui = Existing<UIManager>();
    if (!ui) return;
    if (AudioManager* audio = Existing<AudioManager>()) audio->Play("Error feedback");
    ui->ShowPopUp(
        "Gameplay_Exact_Lost", "Gameplay_Exact_Lost_Title", [this] {
            if (UIManager* u = Existing<UIManager>()) u->DoNoThing();
            UndoToLastWinnable();
        },
        [] {}, "Gameplay_Exact_UndoToWinnable", "Close", false);
}

void ExactAdvisor::ShowNoMoreMoves() {
    // Set before the manager is looked up, so the offer is made at most once per desk;
    // OnDeskChanged() clears it.
    m_noMoreOffered = true;
    UIManager* ui = Existing<UIManager>();
    if (!ui) return;
    eng::Log::Info("Ovov no more moves (gameplay_stage_lose)");
    ui->ShowPopUp(
        "Gameplay_NoMoreMoves", "Gameplay_NoMoreMoves_Title", [] {
            if (UIManager* u = Existing<UIManager>()) u->DoNoThing();
            if (GameplayUI* hud = Existing<GameplayUI>()) hud->NewGameClick();
        },
        [] {}, "Gameplay_NewGame", "Close", false);
}

// Only starts the search; the desk is restored later by FinishUndoSearch(), after the worker has
// answered each probe. Between probes, lo is the newest record proved winnable (-1 for none) and
// hi the oldest position not proved so.
void ExactAdvisor::UndoToLastWinnable() {
    const GameStates* gs = Existing<GameStates>();
    if (!gs || !m_worker) return;
    m_undoSearch = UndoSearch{};
    m_undoSearch.active = true;
    m_undoSearch.lo = -1;
    // The desk on the table is lost; winnability only falls along the played path, so the
    // newest winnable record is found by halving.
    m_undoSearch.hi = static_cast<int>(gs->currentGameState.deskDatahistory.size());
    NextProbe();
}

void ExactAdvisor::NextProbe() {
    const GameStates* gs = Existing<GameStates>();
    if (!gs) {
        m_undoSearch = UndoSearch{};
        return;
    }
    const auto& history = gs->currentGameState.deskDatahistory;
    // The second test ends the search if the history has become shorter than the upper bound.
    if (m_undoSearch.hi - m_undoSearch.lo <= 1 || m_undoSearch.hi > static_cast<int>(history.size())) {
        FinishUndoSearch();
        return;
    }
    m_undoSearch.probe = (m_undoSearch.lo + m_undoSearch.hi) / 2;
    const DeskDatahistory& rec = history[static_cast<std::size_t>(m_undoSearch.probe)];
    ExactWorker::Job job;
    job.desk = rec.deskData;
    job.rules = Rules();
    // The recycle count has to be the one from that moment, not the present one.
    job.rules.rerollCount = rec.rerollCount;
    job.budgetMs = probeBudgetMs;
    m_undoSearch.job = m_worker->Submit(std::move(job));
}

void ExactAdvisor::FinishUndoSearch() {
    // Taken before the reset, which also ends the search so that the desk change below does not
    // meet an active one.
    const int k = m_undoSearch.lo;
    m_undoSearch = UndoSearch{};
    GameStates* gs = Existing<GameStates>();
    GameManager* gm = Existing<GameManager>();
    UIManager* ui = Existing<UIManager>();
    if (!gs || !gm) return;
    auto& game = gs->currentGameState;
    auto& history = game.deskDatahistory;
    if (k < 0 || k >= static_cast<int>(history.size())) {
        if (ui) ui->ShowPopUp("Gameplay_Exact_NoWinnable", "Gameplay_Exact_Lost_Title", [] {
            if (UIManager* u = Existing<UIManager>()) u->DoNoThing();
        }, "Close", false);
        return;
    }
    // A copy, because the record itself is erased from the history further down and its desk is
    // still needed after that.
    const DeskDatahistory record = history[static_cast<std::size_t>(k)];
    eng::Log::Info("exact: undoing {} actions to the last winnable position", history.size() - static_cast<std::size_t>(k));
    // The fatal move: what the player did on the last winnable desk.
    const DeskData& after = k + 1 < static_cast<int>(history.size()) ? history[static_cast<std::size_t>(k) + 1].deskData
                                                                     : gm->CurrentDeskData();
    std::optional<MoveData> fatal;
    if (record.CardID >= 0) {
        const CardData* from = Find(record.deskData, record.CardID);
        const CardData* to = Find(after, record.CardID);
        // Joins the card as it lay on the restored desk with the place it went to. A negative
        // CardID, or a card missing from either desk, leaves no move to show.
        if (from && to) fatal = MoveData(*from, CardData(from->ID, from->status, to->LocationCode, to->index));
    }
    // One undo of several moves: the score and recycle counter of the record, one undo counted.
    const bool vegas = gm->IsVegas();
    if (!vegas) {
        // Each record pays the penalty, so the cost remains if the player later goes back further.
        // This has to run before the score is taken from record k.
        for (auto& r : history) r.score = GameRules::ChangeScore(r.score, -GameRules::UndoPenalty, true);
    }
    game.RerollCount = history[static_cast<std::size_t>(k)].rerollCount;
    // Read from the history and not from `record`, whose copy was made before the penalty.
    game.Score = GameRules::ChangeScore(history[static_cast<std::size_t>(k)].score, 0, vegas);
    // Step and undo count rise by one however many moves are taken back.
    GameRules::Count(game.Step, 1);
    GameRules::Count(game.UndoCount, 1);
    // Record k goes too, since its desk becomes the table: with k = 4 of 8 records, 0 to 3 remain.
    history.erase(history.begin() + k, history.end());
    TableCue undone;
    undone.kind = TableCue::Kind::Undone;
    gm->Report(undone);
    gm->LoadLvFormDeskData(record.deskData, false, true);
    gm->UpdateStockImage();
    DeskChange change;
    change.kind = DeskChange::Kind::Undo;
    change.scoreChanged = true;
    change.stepChanged = true;
    change.saveDue = true;
    // Tested after the load, so it judges the restored desk and not the lost one.
    if (!GamePlayTool::IsSureWin(gm->CurrentDeskData(), gm->IsDraw1(), vegas)) {
        game.isWin = false;
        change.sureWinLost = true;
    }
    gm->Report(change);
    gm->UpdateCardLayout(true);
    gm->CommitDesk(DeskChange::Kind::Undo);
    // Show the move that lost the game, from the restored desk.
    if (AnimationManager* anim = Existing<AnimationManager>()) {
        if (fatal) {
            anim->HintAnimation({*fatal});
        } else {
            anim->HintAnimation({});
        }
        if (GameplayUI* hud = Existing<GameplayUI>()) hud->ShowAnnouncement(Text("Gameplay_Exact_FatalMove"));
    }
}

// Reads the portrait label only; empty while that label does not exist or is hidden.
std::string ExactAdvisor::IndicatorText() const {
    const eng::Text* t = m_indicator[0];
    return t && t->GetGameObject()->ActiveSelf() ? t->GetText() : std::string();
}

void ExactAdvisor::EnsureIndicator() {
    if (m_indicator[0] && m_indicator[1]) return;
    GameplayUI* hud = Existing<GameplayUI>();
    if (!hud) return;
    const std::array<eng::GameObject*, 2> canvases{hud->PortraitCanvas, hud->LandcapesCanvas};
    for (std::size_t i = 0; i < 2; ++i) {
        // A missing canvas is passed over and tried again on the next call, and a label that
        // exists is never made twice.
        if (m_indicator[i] || !canvases[i]) continue;
        auto* go = eng::GameObject::Create("WinnableIndicator", canvases[i]);
        auto* rt = go->Transform();
        rt->SetAnchorMin({0.5f, 1.0f});
        rt->SetAnchorMax({0.5f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({600.0f, 44.0f});
        // Anchor and pivot are both at the top centre, so the label's upper edge hangs 156 units
        // below the top in portrait and 136 in landscape.
        rt->SetAnchoredPosition({0.0f, i == 0 ? -156.0f : -136.0f});
        auto* text = go->AddComponent<eng::Text>();
        text->SetFontSize(30.0f);
        text->SetBold(true);
        text->SetAlignment(eng::TextAnchor::MiddleCenter);
        m_indicator[i] = text;
    }
}

void ExactAdvisor::RefreshIndicator() {
    const bool on = IndicatorOn();
    // Recorded even when nothing is drawn; otherwise Update() would see a changed setting every
    // frame.
    m_indicatorShown = on;
    if (!on && !m_indicator[0] && !m_indicator[1]) return;
    EnsureIndicator();
    // Stands both for a search still running and for one that ended as Unknown.
    const char* key = "Gameplay_Winnable_Unknown";
    eng::Color colour{1.0f, 1.0f, 1.0f, 0.8f};
    if (m_now.verdict == exact::Verdict::Win) {
        key = "Gameplay_Winnable_Yes";
        colour = eng::Color{0.6f, 1.0f, 0.6f, 1.0f};
    } else if (m_now.verdict == exact::Verdict::Dead) {
        key = "Gameplay_Winnable_No";
        colour = eng::Color{1.0f, 0.6f, 0.4f, 1.0f};
    }
    for (eng::Text* t : m_indicator) {
        if (!t) continue;
        t->GetGameObject()->SetActive(on);
        t->SetText(Text(key));
        t->SetColor(colour);
    }
    // Each verdict shown is what a hint would tell: it counts as one.
    if (on && m_now.verdict && !m_countedIndicator) {
        m_countedIndicator = true;
        if (GameStates* gs = Existing<GameStates>()) GameRules::Count(gs->currentGameState.HintCount, 1);
    }
}
