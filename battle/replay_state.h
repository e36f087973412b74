// The replay state registry: every variable a replay must reproduce, listed
// once (battle/replay_state.cpp), walked by the per-frame digest and printed
// by the state dump. A test fails when battle/ or shell/ defines a mutable
// global that is neither a row here nor named, with its reason, among the
// globals that are not replay state.
#pragma once

#include <cstdint>
#include <string>

// How a row's memory is read and printed.
enum StateType : uint8_t {
  STATE_INT32,
  STATE_UINT32,
  STATE_BOOL,
  // An ObjectPool (32 fields by `count` slots), printed slot by slot with
  // the field names of its kind.
  STATE_ACTOR_POOL,
  STATE_SHOT_POOL,
  STATE_POPUP_POOL,
  STATE_BULLET_POOL,
  STATE_SCENERY_POOL,
};

struct StateRow {
  const char* name;     // the variable as the code names it ("Config.frameRate")
  const void* at;
  int32_t count;        // elements; slots for a pool
  StateType type;
  // nullptr: compared, part of every frame's digest. Otherwise the reason a
  // replay need not reproduce it (how the game was started, a clock
  // reading, bookkeeping written only while recording): printed by the dump
  // but left out of the digest.
  const char* noted;
};

// A mutable global of battle/ or shell/ that is not replay state.
struct NotReplayState {
  const char* symbol;   // as `nm -C` prints it
  const char* file;     // the source file that defines it
  const char* why;
};

// One field of a pool's objects of one type that a replay need not
// reproduce: left out of the digest (as 0) in the slots holding that type,
// printed by the dump as a noted line.
struct NotedPoolField {
  StateType pool;
  int32_t type;
  int field;
  const char* why;
};

extern const StateRow ReplayStateRows[];
extern const int ReplayStateRowCount;
extern const NotedPoolField NotedPoolFields[];
extern const int NotedPoolFieldCount;
extern const NotReplayState NotReplayStateGlobals[];
extern const int NotReplayStateCount;

// A digest of every compared row, the pools whole (free slots too: a stale
// word is state). Reads only; cheap enough for every frame.
uint64_t ReplayStateDigest();

// The name of field k of a pool slot holding `type`, as the pool's field
// enum names it ("PLAYER_POS_X"; "field 26" for a number without a name).
std::string PoolFieldName(StateType pool, int32_t type, int field);

// One line per value, "name = value": every row, array elements one by one,
// each live pool slot field by field ("ActorPool[5].PLAYER_POS_X = 320") and
// any non-zero word of a free slot. Noted rows follow the compared ones;
// their lines, and those of noted pool fields, start with "~".
std::string DumpReplayState();
