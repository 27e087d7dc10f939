#pragma once

#include <optional>
#include <string>
#include <vector>

#include "BoxRules.h"
#include "EasyWays.h"
#include "KeepRules.h"
#include "LayoutProposer.h"
#include "LevelLayout.h"
#include "TutorialTexts.h"

// A level the tool keeps: its file's text, the actions that win it with
// every star, and how demanding it is.
struct GeneratedLevel {
  std::string text;
  std::vector<LevelAction> solution;
  LevelMetrics metrics;
  bool teaching = false;
  int teachingKind = 0;  // what a teaching level teaches (LayoutProposer::teachingKinds)
  uint32_t seed = 0;
  bool insisted = false;  // made by LevelGenerator::insist
  bool dropWins = false;  // the drop wins it on a device (in a box whose rules let it)
};

// Makes one level from a seed: proposes a layout (with the earlier boxes'
// objects the seed brings back), plays planned tries of it with the creature
// out of the way, puts the creature where a try's candy falls (after the
// box's object has acted) and the stars on its way there after the try's
// first action, away from where the candy goes when nobody acts; a teaching
// level gets the signs and words of what it teaches. The level is kept only
// when it passes the box's keep rules (BoxRules).
class LevelGenerator {
public:
  // Planned tries of a layout before it is given up: more for a teaching
  // layout, whose few objects must act in their one way.
  static constexpr int kTries = 12;
  static constexpr int kTeachingTries = 40;
  // As many for a layout of the last box with its rarest objects (box gaps,
  // electric spikes): few of their tries find a place for the creature.
  static constexpr int kRareTries = 40;
  // As many for a puzzle whose tries found a place for the creature, by the
  // rules that keep it clear of the lazy player's ways: most such places lie
  // on them, and a try costs a fraction of playing them.
  static constexpr int kLazyShunningTries = 80;

  // `texts` gives the words of the teaching levels.
  LevelGenerator(LevelPlayer& player, const TutorialTexts& texts)
      : player_(player), rules_(player), search_(player), texts_(texts) {
    setRules(BoxRules::kRules);
  }

  // A level of the box; a teaching level of the box's teaching kind
  // (LayoutProposer::teachingKinds). The same for the same arguments.
  std::optional<GeneratedLevel> generate(int box, bool teaching, uint32_t seed,
                                         int teachingKind = 0);
  // The same with other keep rules than the box's.
  std::optional<GeneratedLevel> generate(int box, bool teaching, uint32_t seed, int teachingKind,
                                         const KeepRules::Options& rules);
  // A puzzle level of the box from a seed that brings back an earlier box
  // the box still lacks: up to `layouts` layouts are proposed until one has
  // no overlap, and it gets the rare layouts' tries (most such seeds fail on
  // an overlap or find no place for the creature).
  std::optional<GeneratedLevel> insist(int box, uint32_t seed, int layouts);
  // A kept level (its text without the box's hidden drawings, its solution,
  // its recorded measures, its seed, whether it was insisted with `layouts`) made
  // again from its seed as generate or insist makes it, with a fraction of
  // the plays: the try that gives that very text and solution is judged on
  // its recorded measures (KeepRules::judge) instead of playing its random
  // players and timing window again; every other try is judged in full.
  std::optional<GeneratedLevel> remake(int box, int teachingKind, const GeneratedLevel& known,
                                       int layouts);

  // Makes levels by the keep rules of that version (BoxRules::kRules unless
  // told): a box comes again from its seeds by the rules it was made by.
  void setRules(int rules) {
    rulesVersion_ = rules;
    proposer_.setRules(rules);
  }

  // Why the last seed gave no level.
  const std::string& lastRefusal() const { return refusal_; }

private:
  std::optional<GeneratedLevel> generate(int box, bool teaching, uint32_t seed, int teachingKind,
                                         const KeepRules::Options& rules, int layouts,
                                         const GeneratedLevel* known = nullptr);
  // A teaching level's text with the signs and words of what it teaches, or
  // why they stand wrong.
  struct Shown {
    std::string text;
    std::string fault;
  };
  Shown shown(const GeneratedLevel& level, int box, int teachingKind,
              const KeepRules::Options& rules);
  // What a level's creature and stars keep away from: the candy's way when
  // nobody acts (the creature and the stars), when the drop cuts every rope
  // at once (the creature, where the drop may not win; more stars than the
  // drop may take on any one of its ways) and, in a puzzle by the rules
  // that judge him, when the lazy player cuts and taps (the creature);
  // whether the stars keep out of one column.
  struct Shunned {
    const std::vector<Vector>& idle;
    EasyWays& easy;
    bool dropMayWin = true;
    int mostDropStars = 3;
    bool spreadStars = false;
    // Where a lesson's rings will stand on the candy its first tap touches
    // (a bubble's pop, a weight's drop), by the lesson rules: the stars
    // keep off them.
    std::optional<Vector> rings = std::nullopt;
    // Whether the stars keep off the spike bars' whole length, not only
    // their middles (by the rules that keep what moves in view).
    bool offBars = false;
  };
  // What the stars of a try's play shun: by the lesson rules also the rings
  // a lesson shows where its first tap touches the candy.
  static Shunned withRings(const Shunned& shunned, const PlayResult& play,
                           const std::vector<LevelAction>& actions,
                           const KeepRules::Options& rules);
  // The layout with the creature where the play's candy is at `frame`, and
  // three stars on the candy's way there; nullopt when they find no room.
  std::optional<LevelLayout> finish(const LevelLayout& layout, const PlayResult& play,
                                    const Shunned& shunned, int firstFrame, int firstAction,
                                    Random& random) const;
  // Three stars on the way of the path from frame `from` to the creature's
  // at `eaten` (`along` the way's length up to each frame from `from`), one
  // in each third of the stretch where a star fits (`spread`: not all three
  // in one column); false when they find no room.
  bool addStars(LevelLayout& level, const std::vector<Vector>& path, const Shunned& shunned,
                int from, int eaten, const std::vector<float>& along, Random& random) const;
  // A teaching level's text with the signs and words of what it teaches
  // (the words clear of the candy's way in the solution's play, `played`);
  // its fault when the words or a cut's sign find no room.
  Shown withSigns(const std::string& text, const std::vector<LevelAction>& solution, int box,
                  int teachingKind, const PlayResult& played, bool lessonRules = false);
  std::string withMouseTapSign(LevelLayout layout, const std::vector<LevelAction>& solution);
  // Box 1's signs and words: a finger sweeping across the rope at rest, how
  // to time a swinging rope's cut, the stars to catch.
  void addRopeSigns(LevelLayout& layout, int teachingKind) const;
  // Why the teaching level's signs and words stand wrong (where they stand
  // or as they are drawn), or empty.
  std::string signsFault(const std::string& text, const PlayResult& played,
                         bool ringsOnObjects = false);
  // By the rules that ask it, the tap's rings of a lesson stand where the
  // solution's first tap touches what it teaches (waiting for the mouse's
  // catch in a lesson of box gaps).
  void standRingsOnTap(LevelLayout& layout, const std::vector<LevelAction>& solution,
                       const PlayResult& played, KeepRules::Mechanism mechanism) const;
  // The words at the first of a column of places where their pictures in
  // every language clear the level's and the candy's way in the play; false
  // when none does.
  bool placeText(LevelLayout& layout, const std::string& name, int special,
                 const PlayResult& played);
  // The frame from which the box's object has acted in the play, or -1.
  int mechanismFrame(const PlayResult& play, const std::vector<LevelAction>& actions,
                     KeepRules::Mechanism mechanism) const;

  LevelPlayer& player_;
  KeepRules rules_;
  SolutionSearch search_;
  const TutorialTexts& texts_;
  LayoutProposer proposer_;
  std::string refusal_;
  int rulesVersion_ = BoxRules::kRules;
};
