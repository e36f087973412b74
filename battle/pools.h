// The five object pools, their allocators, the serial numbers and the
// object type codes.
//
// How fields are addressed
// ------------------------
// A pool is 32 arrays of N signed 32-bit integers, stored field by field:
// `Pool.field[k][slot]` is field k of a slot, and all slots of one field lie
// side by side. Every field is named by a constant of the pool's prefix:
//
//     ActorPool.field[ACTOR_HP][slot] -= damage;
//     ShotPool.field[SHOT_POS_X][slot]
//
// The actor pool holds several kinds whose fields overlap; each kind has its
// own prefix over the same numbering: ACTOR_* (common fields and the enemy
// fields, which the enemy programs address by number), PLAYER_* (the player;
// its order is copied into every replay area header), CTRL_* (the area
// controller). The numbers below are part of the replay format and of the
// enemy program format: never renumber them.
//
// A slot is free when its type (field 0) is 0. Slots 0..3, and the slots
// above each pool's usable range, are never handed out.
#pragma once

#include <cstdint>

constexpr int POOL_FIELDS = 32;
constexpr int POOL_FIRST_SLOT = 4;   // slots 0..3 are never handed out

template <int N>
struct ObjectPool {
  static constexpr int SLOTS = N;
  int32_t field[POOL_FIELDS][N];     // field[k][slot]
};

constexpr int ACTOR_SLOTS = 128;     // usable 4..124, first free
constexpr int ACTOR_TOP = 124;
constexpr int SHOT_SLOTS = 800;      // usable 4..797, round robin
constexpr int SHOT_TOP = 797;
constexpr int POPUP_SLOTS = 800;
constexpr int POPUP_TOP = 797;
constexpr int BULLET_SLOTS = 800;
constexpr int BULLET_TOP = 797;
constexpr int SCENERY_SLOTS = 256;   // usable 4..253, round robin
constexpr int SCENERY_TOP = 253;

extern ObjectPool<ACTOR_SLOTS> ActorPool;
extern ObjectPool<SHOT_SLOTS> ShotPool;
extern ObjectPool<POPUP_SLOTS> PopupPool;
extern ObjectPool<BULLET_SLOTS> BulletPool;
extern ObjectPool<SCENERY_SLOTS> SceneryPool;

// Allocation cursors (4 after a reset) and live counts (bookkeeping only:
// +1 per allocation, -1 per free call, 0 after a reset).
extern int32_t ActorCursor, ShotCursor, PopupCursor, BulletCursor, SceneryCursor;
extern int32_t ActorCount, ShotCount, PopupCount, BulletCount, SceneryCount;

// The next serial number; each area start sets it to 12345.
extern int32_t SerialCounter;
constexpr int32_t SERIAL_AREA_START = 12345;
constexpr int32_t PLAYER_SERIAL_BASE = 12000;  // a player's serial is slot + 12000

// The ActorPool slots of player 0 and player 1; a value <= 0, or a slot whose
// type is not OBJ_PLAYER, means that player is absent.
extern int32_t PlayerSlots[2];

// ---------------------------------------------------------------------------
// Type codes (field 0)
// ---------------------------------------------------------------------------

enum ObjectType : int32_t {
  OBJ_FREE = 0,
  // ActorPool
  OBJ_AREA_CONTROLLER = 240,
  OBJ_PLAYER = 257,
  OBJ_THROWN_WEAPON = 273,
  OBJ_FAMILIAR = 274,
  OBJ_BOMB = 289,
  OBJ_SATELLITE = 321,
  OBJ_BULLET_CANCEL = 385,
  OBJ_ENEMY_CLASS = 0x200,          // bit of every enemy type (512..631), in the ActorPool only
  OBJ_ENEMY_FIRST = 512,
  OBJ_ENEMY_MISSILE = 524,
  OBJ_PUZZLE_HOST = 586,
  OBJ_PUZZLE_BLOCK = 587,
  OBJ_BOSS_DRONE = 598,
  OBJ_ENEMY_LAST = 631,
  // ShotPool
  OBJ_PLAYER_SHOT = 1041,
  OBJ_ENEMY_LASER = 1058,
  OBJ_GEM = 2049,
  OBJ_LIFE_UP = 2050,
  OBJ_SPARK = 4080,
  OBJ_FADE_PARTICLE = 4081,
  OBJ_SPIN_SPRITE = 4084,
  OBJ_SPIN_SPRITE_SUB = 4085,
  OBJ_SHELL_CASING = 4088,
  OBJ_BOMB_BEAM = 4089,
  // PopupPool
  OBJ_GRAVITY_WELL = 1060,
  OBJ_ROLLING_BOMB = 1064,
  OBJ_TEXT_POPUP = 4091,
  OBJ_SPRITE_POPUP = 4092,
  OBJ_NUMBER_POPUP = 4093,
  OBJ_HOMING_STRIKE = 4094,
  // BulletPool
  OBJ_ENEMY_BULLET = 1057,
  // SceneryPool
  OBJ_DRIFT_SIGN = 3873,
  OBJ_WRECK = 3874,
  OBJ_BUBBLE = 3876,
  OBJ_DEBRIS = 4086,
};

// True for an enemy type. Only meaningful for ActorPool types: codes of the
// other pools (1041, 4080, ...) have the 0x200 bit too.
inline bool IsEnemyType(int32_t actorType) { return (actorType & OBJ_ENEMY_CLASS) != 0; }

// ---------------------------------------------------------------------------
// ActorPool fields
// ---------------------------------------------------------------------------

// Common to all actor kinds, and the enemy fields (the enemy programs
// address these by number).
enum ActorField : int {
  ACTOR_TYPE = 0,
  ACTOR_POS_X = 1,
  ACTOR_POS_Y = 2,
  ACTOR_VEL_X = 3,
  ACTOR_VEL_Y = 4,
  ACTOR_REL_X = 5,              // child enemy: offset from its parent
  ACTOR_FIX_X = 5,              // enemy moved by angle, thrown weapon: 1/256 px
  ACTOR_REL_Y = 6,
  ACTOR_FIX_Y = 6,
  ACTOR_HIT_FLASH = 7,
  ACTOR_HP = 8,
  ACTOR_MAX_HP = 9,
  ACTOR_MOVE_SPEED = 9,
  ACTOR_HIT_RADIUS = 10,        // squared
  ACTOR_SCRIPT_WAIT = 12,
  ACTOR_SCRIPT_START = 13,
  ACTOR_SCRIPT_PC = 14,
  ACTOR_AGE = 15,
  ACTOR_SHOT_GFX = 16,
  ACTOR_SHOT_ANGLE = 17,
  ACTOR_SHOT_FLAGS = 18,
  ACTOR_SHOT_SPEED_PER_LEVEL = 19,
  ACTOR_SHOT_MIN_LEVEL = 20,
  ACTOR_SHOT_MAX_LEVEL = 21,
  ACTOR_SUB_STATE = 22,
  ACTOR_SPAWN_LEVEL = 23,
  ACTOR_STATE = 24,
  ACTOR_HEADING = 25,
  ACTOR_MUZZLE_ANGLE = 26,
  ACTOR_MUZZLE_DIST = 27,
  ACTOR_ANIM = 28,
  ACTOR_LAST_HITTER = 29,
  ACTOR_PARENT = 30,
  ACTOR_SERIAL = 31,
  // The player-side kinds (thrown weapon, familiar, bomb, satellite,
  // bullet-cancel wave); their own modules name any further fields.
  ACTOR_ANGLE = 7,              // thrown weapon, familiar
  ACTOR_LIFE = 9,               // satellite
  ACTOR_FAMILIAR_KIND = 9,
  ACTOR_OWNER = 11,             // owner player's slot
  ACTOR_CANCEL_MODE = 11,       // bullet-cancel wave
  ACTOR_BOMB_KIND = 12,
  ACTOR_CANCEL_OWNER = 12,
  ACTOR_SPIN = 14,              // familiar: swing 0..30 (field 13 holds its sprite)
};

// The player (OBJ_PLAYER). Fields 1..31 are copied in this order into every
// replay area header.
enum PlayerField : int {
  PLAYER_TYPE = 0,
  PLAYER_POS_X = 1,
  PLAYER_POS_Y = 2,
  PLAYER_VEL_X = 3,
  PLAYER_VEL_Y = 4,
  PLAYER_GUN_SIDE = 5,
  PLAYER_MUZZLE_FLASH0 = 6,
  PLAYER_MUZZLE_FLASH1 = 7,
  PLAYER_SHOT_COOLDOWN = 8,
  PLAYER_LIFE = 9,
  PLAYER_MAX_LIFE = 10,
  PLAYER_FRICT = 11,
  PLAYER_MANA = 12,
  PLAYER_BOMB_GAUGE = 13,
  PLAYER_GEM_STOCK = 14,
  PLAYER_AGE = 15,
  PLAYER_INVULNERABLE = 16,
  PLAYER_CHARGE = 17,
  PLAYER_SCORE = 18,
  PLAYER_FACING = 19,           // 0 right, 1 left
  PLAYER_WEAPON = 20,           // 0..9
  PLAYER_HIT_COUNTDOWN = 21,
  PLAYER_MANA_COOLDOWN = 22,
  PLAYER_SLOW_HOLD = 23,
  PLAYER_COMBO = 24,
  PLAYER_COMBO_TIMER = 25,
  // 26 is unused by the player
  PLAYER_MODE_TIMER = 27,
  PLAYER_PREV_PAD = 28,
  PLAYER_CHARACTER = 29,        // 1..3
  PLAYER_PLAYER_NO = 30,        // 0 or 1
  PLAYER_SERIAL = 31,
};

// The area controller (OBJ_AREA_CONTROLLER).
enum ControllerField : int {
  CTRL_TYPE = 0,
  CTRL_AREA_NUMBER = 1,
  CTRL_STAGE_PC = 2,
  CTRL_STAGE_WAIT = 3,
  CTRL_BREAK_FLASH = 8,
  CTRL_BREAK_QUOTA = 9,
  CTRL_TIME_LIMIT = 10,
  CTRL_TITLE_ANIM = 13,
  CTRL_TITLE_FADE = 14,
  CTRL_AREA_CLOCK = 15,
  CTRL_LINE_TIMER = 18,
  CTRL_LINE_COMBO = 19,
  CTRL_MISSION_BOSS_SLOT = 20,
  CTRL_MISSION_BOSS_TYPE = 21,
  CTRL_MISSION_COUNTER = 22,
  CTRL_LOOP_A = 25,             // area-script loop counters
  CTRL_LOOP_B = 26,
  CTRL_MISSION_STATE = 26,      // missions run no script
  CTRL_QUOTA_BIT = 27,
  CTRL_STORY_STEP = 28,
  CTRL_STORY_PICTURE = 29,
  CTRL_SERIAL = 31,
};

// ---------------------------------------------------------------------------
// Fields of the other pools
// ---------------------------------------------------------------------------

enum ShotField : int {
  SHOT_TYPE = 0,
  SHOT_POS_X = 1,
  SHOT_POS_Y = 2,
  SHOT_VEL_X = 3,               // 1/256 px per frame
  SHOT_VEL_Y = 4,
  SHOT_FIX_X = 5,               // 1/256 px
  SHOT_FIX_Y = 6,
  SHOT_ANGLE = 7,
  SHOT_SPEED = 8,
  SHOT_GRAPHIC = 9,             // gems: the gem kind
  SHOT_SCALE = 10,
  SHOT_DAMAGE = 10,
  SHOT_TARGET_PLAYER = 10,
  SHOT_SCALE_DELTA = 11,
  SHOT_OWNER = 11,
  SHOT_HIT_RADIUS = 11,
  SHOT_ANGLE_DELTA = 12,
  SHOT_STOP_COUNT = 12,         // player shot: frames stopped after a hit
  SHOT_LASER_TIME = 12,         // enemy laser: frames before it lets go of its owner
  SHOT_PIERCE = 13,
  SHOT_OWNER_SLOT = 13,
  SHOT_FADE = 14,
  SHOT_GRAZE_COOLDOWN = 14,     // enemy laser
  SHOT_AGE = 15,                // enemy laser: number of points of the ray
  SHOT_TAIL_INDEX = 16,         // enemy laser: points retracted at the origin end
  SHOT_LIFE_LIMIT = 30,
  SHOT_OWNER_SERIAL = 30,
  SHOT_SERIAL = 31,
};

enum PopupField : int {
  POPUP_TYPE = 0,
  POPUP_POS_X = 1,
  POPUP_POS_Y = 2,
  POPUP_VEL_X = 3,              // gravity well, rolling bomb: 1/256 px per frame
  POPUP_VEL_Y = 4,
  POPUP_FIX_X = 5,              // gravity well, rolling bomb: 1/256 px
  POPUP_FIX_Y = 6,
  POPUP_OFF_SCREEN_TIME = 7,    // gravity well
  POPUP_DIRECTION = 7,          // rolling bomb: 0 rolling right, 512 left
  POPUP_SPEED = 8,              // rolling bomb
  POPUP_CONTENT = 9,
  POPUP_TARGET_SLOT = 9,
  POPUP_NUMBER_STYLE = 10,
  POPUP_TARGET_SERIAL = 10,
  POPUP_HIGHLIGHT = 11,
  POPUP_OWNER = 12,
  POPUP_OWNER_SLOT = 13,        // rolling bomb: the enemy that placed it
  POPUP_AGE = 15,
  POPUP_HOP_X = 16,             // rolling bomb: x at the last hop
  POPUP_HOP_TIME = 17,          // rolling bomb: frames of the current hop left
  POPUP_ROLL_TIME = 18,         // rolling bomb: updates since it was set going
  POPUP_TOUCHES = 19,           // rolling bomb: above 0 once its owner set it going
  POPUP_OWNER_SERIAL = 30,      // rolling bomb
  POPUP_SERIAL = 31,
};

enum BulletField : int {
  BULLET_TYPE = 0,
  BULLET_POS_X = 1,
  BULLET_POS_Y = 2,
  BULLET_VEL_X = 3,
  BULLET_VEL_Y = 4,
  BULLET_FIX_X = 5,
  BULLET_FIX_Y = 6,
  BULLET_ANGLE = 7,
  BULLET_SPEED = 8,
  BULLET_GRAPHIC = 9,
  BULLET_FLAGS = 10,
  BULLET_HIT_RADIUS = 11,
  BULLET_LIFE = 12,
  BULLET_OWNER_SLOT = 13,
  BULLET_GRAZE_COOLDOWN = 14,
  BULLET_AGE = 15,
  BULLET_PATTERN_STEP = 16,
  BULLET_AIM_ANGLE = 22,
  BULLET_START_ANGLE = 23,
  BULLET_START_SPEED = 24,
  BULLET_OWNER_LEVEL = 29,
  BULLET_OWNER_SERIAL = 30,
  BULLET_SERIAL = 31,
};

enum SceneryField : int {
  SCENERY_TYPE = 0,
  SCENERY_POS_X = 1,
  SCENERY_POS_Y = 2,
  SCENERY_VEL_X = 3,
  SCENERY_VEL_Y = 4,
  SCENERY_FIX_X = 5,            // debris
  SCENERY_FIX_Y = 6,
  SCENERY_STATE = 6,            // wreck
  SCENERY_HIT_FLASH = 7,        // wreck
  SCENERY_ANGLE = 7,            // debris direction
  SCENERY_SPEED = 8,            // debris
  SCENERY_GRAPHIC = 9,
  SCENERY_SCALE = 10,
  SCENERY_SCALE_DELTA = 11,
  SCENERY_ROTATION = 12,
  SCENERY_FRAMES = 13,          // debris animation frames
  SCENERY_BLEND_MODE = 14,
  SCENERY_AGE = 15,
};

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// A free slot, or -1 when the pool is full. The actor pool hands out the
// lowest free slot from 4; the others search round robin from their cursor.
int AllocActor();
int AllocShotObject();
int AllocPopupObject();
int AllocEnemyBullet();
int AllocSceneryObject();

// Clears all 32 fields of the slot; returns the pool's count afterwards.
// A slot outside the pool is ignored (the count is returned unchanged).
int FreeActor(int slot);
int FreeShotObject(int slot);
int FreePopupObject(int slot);
int FreeEnemyBullet(int slot);
int FreeSceneryObject(int slot);

void ResetActors();
void ResetActorsKeepPlayers();
void ResetEnemyBullets();
// ShotPool, PopupPool, SceneryPool, then ShieldShots and RapidHeat.
void ResetObjectPools();

// The next serial number for a spawned object (SerialCounter, then + 1).
int32_t TakeSerial();

// True while the slot still holds the object with that serial number
// (a slot-plus-serial reference that is not dead).
bool IsActorAlive(int slot, int32_t serial);
bool IsPopupAlive(int slot, int32_t serial);

// True when the slot is an ActorPool slot holding an OBJ_PLAYER.
bool HoldsPlayer(int32_t slot);
// The ActorPool slots holding the type.
int CountActorsOfType(int32_t type);
// The slot of player playerNo (0 or 1) when it holds an OBJ_PLAYER, else 0.
int32_t PresentPlayerSlot(int playerNo);
