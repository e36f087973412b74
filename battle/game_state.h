// The global state of the game in progress: mode flags, counters, the time
// effects and the meters. All of it lives for the whole run.
#pragma once

#include <cstdint>

#include "shell/replay.h"

enum GameModeValue : int {
  GAME_MODE_NORMAL = 0,
  GAME_MODE_CHALLENGE = 1,
  GAME_MODE_ETERNAL_BABEL = 2,
  GAME_MODE_MISSION_MENU = 4,
};

// Mode flags, reset by the title loop before every choice (with the replay
// stream's ReplayPlayback).
extern bool PracticeMode;
// The game is the playback of a practice game (read from the replay at its
// start; PracticeMode stays clear, so nothing is booked as practice).
extern bool PracticeReplay;
// Practice's rules of play: the area exit and the stay in the area.
inline bool PracticeRules() { return PracticeMode || PracticeReplay; }
extern bool AttractDemo;
extern bool WorldRunning;
extern int32_t ContinuesUsed;
extern int32_t GameMode;
extern int32_t MissionNumber;
extern int32_t MissionCharacter;
extern int32_t ModeCharacter;
// Continues left to the next normal game (the title menu sets them from the
// play time; a continue takes one).
extern int32_t CreditsLeft;

// Per game.
extern int32_t Difficulty;          // 0..3
extern int32_t StartLives;
extern int32_t NoAutoBomb;
extern int32_t PhaseLevel;          // 1..21
extern int32_t AreaPhase;           // 1..5
extern int32_t AreaNumber;          // 1..5 normal, 7 challenge, 8 eternal babel
extern int32_t GemValue;
extern int32_t GemValueMax;
extern int32_t EndingPicture;       // 0: none, 1 or 2: the ending's picture
// The last boss's director chose the ending: after its last frame the game
// runs the ending (with or without a picture) and books the clear.
extern bool GameCleared;
extern int32_t BombCount;
extern int32_t AutoBombCount;
extern int32_t TotalFrict;
extern int32_t MissCount;
extern int32_t GemsCollected;
extern int32_t MaxCombo;
extern int32_t MaxMultiplier;
extern int32_t BreakCount;
extern int32_t ShootDowns;
extern int32_t SlowdownPercent;
extern int32_t GameStartTime;

// Time effects.
extern int32_t TimeStop;
extern int32_t HitStop;
extern int32_t SlowMotion;          // 0..16
extern bool SlowWaitFlag;
extern int32_t ImpactPause;
extern int32_t DestructionHeat;
extern int32_t ScreenFlash;         // -255..255
extern int32_t PauseRequest;        // player number + 1, 0 none

// Meters.
extern int32_t FrameStartTime;
extern int32_t FrameClock;
extern int32_t FpsClock;
extern int32_t FpsFrameCount;
extern int32_t GameFrames;
extern int32_t SlowFrames;
extern int32_t ContinueCountdown[2];
