/*
 * Keeps one row of fixed stats per enemy type and splits the rows into three parallel arrays
 * indexed the same way: EnemyTypeTable with the four record values, RevengeCountTable and
 * BossNames. By the row comments, index i holds type 512 + i. The static_assert keeps the row
 * count equal to ENEMY_TYPE_COUNT, so each column has one entry per type. ColumnOf builds each
 * array from the constexpr rows, and the arrays are const, so their contents are fixed once
 * initialized.
 */
#include "battle/enemies/enemy_types.h"

namespace {

// Groups a type's columns so each row reads across like the heading above ROWS. The struct is
// local to this file; the exported tables each hold one column taken from it.
struct EnemyTypeRow {
  // Given in the order the heading lists (hp, hitRadius, size, score). The inner braces fill the
  // record in its own member order, so that order and the heading have to agree.
  EnemyTypeRecord record;
  // Copied as is into RevengeCountTable. The rows use values from 0 to 128.
  int32_t revenge;
  // Points at a string literal, which lasts for the whole program, so the pointers copied into
  // BossNames stay valid. Several types share a name with different stats, such as the KABOCHA
  // rows 514 to 517, so a name does not identify a type.
  const char* name;
};

// One row per type, 512..631.
constexpr EnemyTypeRow ROWS[] = {
    //     hp  hitRadius size score  revenge name                              type
    {{      0,     0,   0,     0},   0, ""                          },  // 512
    {{      0,     0,   0,     0},   0, ""                          },  // 513
    {{      4,  4000,   3,    11},   2, "KABOCHA"                   },  // 514
    {{      4,  4000,   3,    32},   2, "KABOCHA"                   },  // 515
    {{      4,  4000,   3,    32},   2, "KABOCHA"                   },  // 516
    {{      4,  4000,   5,    24},   2, "KABOCHA"                   },  // 517
    {{    240,  8000,  24,   448}, 128, "SHARLEY"                   },  // 518
    {{      9,  4000,   5,    15},   2, "GUNABBIT"                  },  // 519
    {{      7,  4000,  10,    16},   8, "ASSROCK"                   },  // 520
    {{  65536,     0,   3,     0},   2, "WAVEWAVE"                  },  // 521
    {{     16,  5000,  10,   432},  32, "HELLISHER"                 },  // 522
    {{    128,  6400,  10,   123},  32, "HELLSHELL"                 },  // 523
    {{      2,  2000,   2,    18},   0, "MISSOWWWWWE"               },  // 524
    {{    400,     0,  48,  1192}, 128, "RAPHAEL"                   },  // 525
    {{     60,  4000,  10,    33},   8, "PENPENGUNZ"                },  // 526
    {{    240,     0,  10,   156},  32, "COCKSHELL"                 },  // 527
    {{      4,     0,   6,    23},   8, "HOTROXS"                   },  // 528
    {{      7,  4000,  10,    18},   8, "ASSROCK"                   },  // 529
    {{      4,  4000,   3,    12},   2, "AHCOBAK"                   },  // 530
    {{      4,  4000,   3,    12},   2, "AHCOBOK"                   },  // 531
    {{    320,  8000,  40,   324}, 128, "ATODELIE"                  },  // 532
    {{    240,  8000,  40,   555}, 128, "MARIENORE"                 },  // 533
    {{9999999,     0,   0,     0},   0, "BOSS CTRL1"                },  // 534
    {{   1200,     0,  48,  2556},   0, "CHATNOIR"                  },  // 535
    {{    200,  4000,  30,   320}, 128, "LE PAILLE AU NEZ"          },  // 536
    {{     60,  4000,  10,   160},  32, "FANGER"                    },  // 537
    {{    120,  4000,  10,   495},  32, "BONABONE"                  },  // 538
    {{    120,  4000,  10,   228},  32, "BONAWING"                  },  // 539
    {{    320,     0,  24,   726},  32, "BONAPARTE"                 },  // 540
    {{     80,  5000,  10,   125},   8, "YANKEE CORE"               },  // 541
    {{     20,  4000,  10,    64},   2, "ROSSA"                     },  // 542
    {{    280,  8000,  36,   475}, 128, "PAMELAH"                   },  // 543
    {{     10,     0,   8,   344},  32, "FOXBLAZE"                  },  // 544
    {{     20,  4000,  10,    64},   2, "ROSSA"                     },  // 545
    {{    400,     0,  48,   528},  32, "L ETOIRS"                  },  // 546
    {{    200,  8000,   0,     0}, 128, "SHARLEY"                   },  // 547
    {{    200,  8000,   0,     0}, 128, "MARIEL"                    },  // 548
    {{      9,  4000,   5,    23},   8, "USA BEAMER"                },  // 549
    {{      7,  4000,   5,    23},   8, "USA BEAMER"                },  // 550
    {{     60,  6400,  10,   115},  32, "SAMOHT JR"                 },  // 551
    {{    240,  6000,  24,   448}, 128, "MARICANOSO"                },  // 552
    {{    240,  6000,  24,   728}, 128, "BALMYA"                    },  // 553
    {{     40,     0,  10,   338},  32, "SCARABE"                   },  // 554
    {{      4,  4000,   3,    22},   2, "KABOCHA"                   },  // 555
    {{      4,  4000,   3,    22},   2, "KABOCHA"                   },  // 556
    {{    240,  6000,  48,   996}, 128, "GABRIEL"                   },  // 557
    {{     60,  6000,  10,   244},  32, "TRAINZ"                    },  // 558
    {{      4,  4000,   3,    12},   2, "KABOCHA"                   },  // 559
    {{      4,  4000,   4,    22},   2, "KABOCHA"                   },  // 560
    {{    400,     0,  48,   444}, 128, "CUCURBITA MOSCHATA"        },  // 561
    {{     10,     0,  10,   123},  32, "R CANNON"                  },  // 562
    {{      4,  4000,   8,    44},   8, "DANCING EDGE"              },  // 563
    {{9999999,     0,   0,     0},   0, "HIGHWAY"                   },  // 564
    {{    400,     0,  24,  1188},  64, "EL DORADA"                 },  // 565
    {{     10,  6000,   8,    10},   8, "MADMAX"                    },  // 566
    {{     30,  4000,   5,    30},   8, "SCARABE"                   },  // 567
    {{9999999,     0,  48,  3432}, 128, "ELYSIUM"                   },  // 568
    {{9999999,     0,   0,     0},   0, "BOSS CTRL2"                },  // 569
    {{   1000,  4800,  10,    58},   4, "POWER WHEEL"               },  // 570
    {{    320,  6400,  24,   856}, 128, "NOEL BLANC"                },  // 571
    {{9999999,     0,   0,     0},   8, "SPIRAL BIT"                },  // 572
    {{      9,  4000,   5,    15},   2, "GUNABBIT"                  },  // 573
    {{    120,     0,  48,   976}, 128, "CAMEL CLUTCH"              },  // 574
    {{    240,  6400,  32,   625}, 128, "ESCADA"                    },  // 575
    {{    400,  6400,  32,   225}, 128, "MANDRA CORE"               },  // 576
    {{9999999,     0,   0,     0},   8, "FREYA"                     },  // 577
    {{     10,     0,   8,    58},   8, "FLAME BEAT"                },  // 578
    {{    400,  6400,  32,   215}, 128, "FALLEN URIEL assiah"       },  // 579
    {{   1000,  4800,  10,    58},   4, "POWER WHEEL"               },  // 580
    {{    400,  6400,  32,   372}, 128, "FALLEN URIEL yetzirah"     },  // 581
    {{    480,  6400,  32,   495}, 128, "FALLEN URIEL briah"        },  // 582
    {{    640,  6400,  48,   996}, 128, "FALLEN URIEL atziluth"     },  // 583
    {{    240,     0,  48,  2236}, 128, "AYESHA"                    },  // 584
    {{ 999999,  1024,   0,     0},   8, "CUBELAY"                   },  // 585
    {{    600,     0,  32,   120},  32, "BABELFORGE"                },  // 586
    {{      4,  1024,   6,     0},   8, "BABELCUBE"                 },  // 587
    {{ 999999,     0,   0,     0},   0, "BOSS CTRL2"                },  // 588
    {{  30000,     0,  64,  3963}, 128, "MICHAEL"                   },  // 589
    {{    200,  6400,  10,   324},   8, "MICHAEL CUBE"              },  // 590
    {{ 999999,     0,   0,     0},   0, ""                          },  // 591
    {{   1200,  6400,  48,  1295}, 128, "ALTERWEAPON katharine"     },  // 592
    {{    800,  6400,  48,  1745}, 128, "ALTERWEAPON machina13th"   },  // 593
    {{   1200,  6400,  48,  1376}, 128, "ALTERWEAPON wendy"         },  // 594
    {{   1200,  6400,  48,  1348}, 128, "ALTERWEAPON mysty"         },  // 595
    {{   1200,     0,  48,  1244}, 128, "ALTERWEAPON eclipse"       },  // 596
    {{   1200,     0,  48,  1456}, 128, "ALTERWEAPONS neige"        },  // 597
    {{    120,     0,  10,   685},  16, "manabit"                   },  // 598
    {{      5,  2400,   4,    68},   0, "fluobit"                   },  // 599
    {{    300,  3600,  10,    36},  32, "neigebit"                  },  // 600
    {{ 999999,     0,   0,     0},   0, "BOSS CTRL4"                },  // 601
    {{    600,     0,  48,  2310}, 128, "RUEN murakumo"             },  // 602
    {{    400,     0,  48,  1868}, 128, "RUEN masakado"             },  // 603
    {{    800,     0,  48,  4290}, 128, "RUEN ikaruga"              },  // 604
    {{    400,     0,  48,  2245}, 128, "SYLKE :emerald mm"         },  // 605
    {{    400,     0,  48,  3328}, 128, "SYLKE :jet mm"             },  // 606
    {{    800,     0,  48,  5573}, 128, "SYLKE :pearl mms"          },  // 607
    {{    400,     0,  48,  3546}, 128, "QUISTARA re:kether"        },  // 608
    {{    240,     0,  48,  2287}, 128, "QUISTARA dath"             },  // 609
    {{    800,     0,  48,  4444}, 128, "QUISTARA eden"             },  // 610
    {{ 999999,     0,   0,     0},   0, "BOSS CTRL4b"               },  // 611
    {{    120,  6400,  32,  1244},  32, "KAWORI"                    },  // 612
    {{   1600, 64000,  36,  1322},  32, "TOMOE"                     },  // 613
    {{     40,  6400,  40,  1485},  32, "KAREN"                     },  // 614
    {{      8,  2400,   0,   112},   0, "FORTUNER WHEEL"            },  // 615
    {{    600,  6400, 128,  3570}, 128, "PRIMROSE linden"           },  // 616
    {{    400,  4800, 128,  2150}, 128, "PRIMROSE amitabha"         },  // 617
    {{    800,  6400, 128,  5480}, 128, "PRIMROSE nirvana"          },  // 618
    {{    600,  8000, 128,  8876}, 128, "ML LOTUS petal"            },  // 619
    {{    600,  8000, 128,  9375}, 128, "ML LOTUS blossom"          },  // 620
    {{    800,  8000, 128, 12876}, 128, "ML LOTUS vale"             },  // 621
    {{   3599,  8000, 128, 24000}, 128, "ML LOTUS noir de gicleur"  },  // 622
    {{9999999,     0,   0,     0},   0, "LOTUS CTRL"                },  // 623
    {{9999999,     0,   0,     0},   0, "BOSS CTRL5"                },  // 624
    {{     15,  2400,  10,   225},   2, "LOTUS BIT"                 },  // 625
    {{   2100,  8000, 128, 65536}, 120, "xxx LOTUS blacker"         },  // 626
    {{     24,  2400,   4,    35},  16, "PROTECTION"                },  // 627
    {{    240,  8000,  40,   555},   0, "MARIENORE"                 },  // 628
    {{     10,     0,  10,   120},   0, ""                          },  // 629
    {{     10,     0,  10,   120},   0, ""                          },  // 630
    {{     10,     0,  10,   120},   0, ""                          },  // 631
};
// Stops the build if a row is added or removed without changing ENEMY_TYPE_COUNT. Without it,
// ColumnOf could read past the end of ROWS or leave trailing types unlisted.
static_assert(std::size(ROWS) == ENEMY_TYPE_COUNT);

// Applies column to each row in order, so index i of every resulting array describes the same type
// as ROWS[i]. T must be given explicitly because it appears only in the return type and cannot be
// deduced.
template <typename T, typename Column>
constexpr std::array<T, ENEMY_TYPE_COUNT> ColumnOf(Column column) {
  // Starts value-initialized, then every element is overwritten by the loop.
  std::array<T, ENEMY_TYPE_COUNT> out{};
  // The bound is ENEMY_TYPE_COUNT, which the static_assert ties to the number of rows, so each row
  // is read exactly once.
  for (int i = 0; i < ENEMY_TYPE_COUNT; ++i) out[i] = column(ROWS[i]);
  return out;
}

}  // namespace

// Holds only the hp, hitRadius, size and score record of each row, in type order.
const std::array<EnemyTypeRecord, ENEMY_TYPE_COUNT> EnemyTypeTable =
    ColumnOf<EnemyTypeRecord>([](const EnemyTypeRow& r) { return r.record; });
// Holds each row's revenge value, using the same index as EnemyTypeTable.
const std::array<int32_t, ENEMY_TYPE_COUNT> RevengeCountTable =
    ColumnOf<int32_t>([](const EnemyTypeRow& r) { return r.revenge; });
// Holds a name for every type, not only bosses, using the same index as the other two tables.
const std::array<const char*, ENEMY_TYPE_COUNT> BossNames =
    ColumnOf<const char*>([](const EnemyTypeRow& r) { return r.name; });
