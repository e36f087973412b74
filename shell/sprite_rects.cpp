// The cut tables. Each row is one sprite id in order (x, y, width, height on
// its sheet); the comment names the id and what its cell shows. Several ids
// share one rectangle where the game only needs a spare, and rows of zero
// size are placeholders that cut an empty cell.
#include "shell/sprite_rects.h"

const SpriteRect SpriteRectsA[SPRITE_RECTS_A_ROWS + 1] = {
    {   0,  912, 320,  32},  //   0  sprite 80  panel SYLKE
    { 832,  256,  96,  16},  //   1  sprite 81  label PHASE LV
    { 704,  336,  48,  16},  //   2  sprite 82  label AREA
    { 496,  120,  16,  16},  //   3  sprite 83  icon M
    { 320,  136,  16,  16},  //   4  sprite 84  life full
    { 496,  136,  16,  16},  //   5  sprite 85  life empty empty
    { 896,  336,  16,  16},  //   6  sprite 86  icon R
    { 912,  336,  16,  16},  //   7  sprite 87  icon D
    { 928,  336,  16,  16},  //   8  sprite 88  icon S
    { 944,  336,  16,  16},  //   9  sprite 89  icon E
    { 960,  336,  16,  16},  //  10  sprite 90  icon J
    { 976,  336,  16,  16},  //  11  sprite 91  icon P
    { 960,  208,  32,  32},  //  12  sprite 92  gem gem
    { 992,  208,  32,  32},  //  13  sprite 93  lifeup 1UP
    { 512,    0, 256,  64},  //  14  sprite 94  band band
    { 768,    0, 256,  64},  //  15  sprite 95  band band
    { 928,  256,  32,  16},  //  16  sprite 96  fps
    { 752,  336,  48,  16},  //  17  sprite 97  cap cap
    { 704,   64,  64,  64},  //  18  sprite 98  flare flare
    { 512,  224,  32,  32},  //  19  sprite 99  gem gem
    { 544,  224,  32,  32},  //  20  sprite 100  gem gem
    { 576,  224,  32,  32},  //  21  sprite 101  gem gem
    { 608,  224,  32,  32},  //  22  sprite 102  gem gem
    { 640,  224,  32,  32},  //  23  sprite 103  gem gem
    { 672,  224,  32,  32},  //  24  sprite 104  gem gem
    { 704,  224,  32,  32},  //  25  sprite 105  gem gem
    { 736,  224,  32,  32},  //  26  sprite 106  gem gem
    { 512,   64, 192,  64},  //  27  sprite 107  label big BREAK!
    { 960,  240,  32,  32},  //  28  sprite 108  gem gem
    { 320,  152,   8,   8},  //  29  sprite 109  gauge gauge
    { 328,  152,   8,   8},  //  30  sprite 110  gauge gauge
    { 496,  152,   8,   8},  //  31  sprite 111  gauge gauge
    { 504,  152,   8,   8},  //  32  sprite 112  gauge gauge
    { 992,  336,  16,  16},  //  33  sprite 113  digit 0
    {1008,  336,  16,  16},  //  34  sprite 114  digit 1
    { 512,  352,  16,  16},  //  35  sprite 115  digit 2
    { 528,  352,  16,  16},  //  36  sprite 116  digit 3
    { 544,  352,  16,  16},  //  37  sprite 117  digit 4
    { 560,  352,  16,  16},  //  38  sprite 118  digit 5
    { 576,  352,  16,  16},  //  39  sprite 119  digit 6
    { 592,  352,  16,  16},  //  40  sprite 120  digit 7
    { 608,  352,  16,  16},  //  41  sprite 121  digit 8
    { 624,  352,  16,  16},  //  42  sprite 122  digit 9
    { 832,  288,  64,  16},  //  43  sprite 123  label COMBO
    { 768,   64, 256,  48},  //  44  sprite 124  label big AREA 1
    { 768,  112, 256,  48},  //  45  sprite 125  label big AREA 2
    { 512,  128, 256,  48},  //  46  sprite 126  label big AREA 3
    { 768,  160, 256,  48},  //  47  sprite 127  label big AREA 4
    { 512,  176, 256,  48},  //  48  sprite 128  label big AREA 5
    { 640,  352,  16,  16},  //  49  sprite 129  icon B
    { 512,  256, 320,  32},  //  50  sprite 130  panel QUISTARA
    { 800,  336,  32,  16},  //  51  sprite 131  label 1P
    { 832,  336,  32,  16},  //  52  sprite 132  label 2P
    { 656,  352,  16,  16},  //  53  sprite 133  icon R
    { 672,  352,  16,  16},  //  54  sprite 134  icon D
    { 688,  352,  16,  16},  //  55  sprite 135  icon S
    { 704,  352,  16,  16},  //  56  sprite 136  icon E
    { 720,  352,  16,  16},  //  57  sprite 137  icon J
    { 736,  352,  16,  16},  //  58  sprite 138  icon P
    { 752,  352,  16,  16},  //  59  sprite 139  icon V
    { 768,  352,  16,  16},  //  60  sprite 140  icon M
    { 784,  352,  16,  16},  //  61  sprite 141  icon K
    { 800,  352,  16,  16},  //  62  sprite 142  icon I
    { 816,  352,  16,  16},  //  63  sprite 143  icon AB
    { 896,  288,  64,  16},  //  64  sprite 144  label x2
    { 960,  288,  64,  16},  //  65  sprite 145  label x3
    { 832,  304,  64,  16},  //  66  sprite 146  label x4
    { 896,  304,  64,  16},  //  67  sprite 147  label x5
    { 960,  304,  64,  16},  //  68  sprite 148  label x6
    { 512,  320,  64,  16},  //  69  sprite 149  label x7
    { 576,  320,  64,  16},  //  70  sprite 150  label x8
    { 640,  320,  64,  16},  //  71  sprite 151  label x9
    { 704,  320,  64,  16},  //  72  sprite 152  label x10
    { 768,  320,  64,  16},  //  73  sprite 153  label x11
    { 832,  320,  64,  16},  //  74  sprite 154  label x12
    { 896,  320,  64,  16},  //  75  sprite 155  label x13
    { 960,  320,  64,  16},  //  76  sprite 156  label x14
    { 512,  336,  64,  16},  //  77  sprite 157  label x15
    { 576,  336,  64,  16},  //  78  sprite 158  label x16
    { 864,  336,  32,  16},  //  79  sprite 159  label SLOW
    { 832,  272,  96,  16},  //  80  sprite 160  label AREA BONUS
    { 832,  352,  16,  16},  //  81  sprite 161  icon ?
    { 848,  352,  16,  16},  //  82  sprite 162  icon ?
    { 512,  288, 320,  32},  //  83  sprite 163  panel RUEN
    { 768,  208,  48,  48},  //  84  sprite 164  familiar fam
    { 816,  208,  48,  48},  //  85  sprite 165  familiar fam
    { 864,  208,  48,  48},  //  86  sprite 166  familiar fam
    { 912,  208,  48,  48},  //  87  sprite 167  familiar fam
    { 944,  352,  64,   8},  //  88  sprite 168  gauge mark
    { 640,  336,  64,  16},  //  89  sprite 169  cap cap
    { 928,  272,  96,  16},  //  90  sprite 170  label CHALLENGE
    { 864,  352,  16,  16},  //  91  sprite 171  icon S
    { 880,  352,  16,  16},  //  92  sprite 172  icon Q
    { 896,  352,  16,  16},  //  93  sprite 173  icon R
    { 912,  352,  16,  16},  //  94  sprite 174  icon ?
    { 992,  240,  32,  32},  //  95  sprite 175  lifeup 1UP
    { 928,  352,  16,  16},  //  96  sprite 176  spare spare
    { 928,  352,  16,  16},  //  97  sprite 177  spare spare
    { 928,  352,  16,  16},  //  98  sprite 178  spare spare
    { 928,  352,  16,  16},  //  99  sprite 179  spare spare
    { 928,  352,  16,  16},  // 100  sprite 180  spare spare
    { 928,  352,  16,  16},  // 101  sprite 181  spare spare
    { 928,  352,  16,  16},  // 102  sprite 182  spare spare
    { 928,  352,  16,  16},  // 103  sprite 183  spare spare
    { 928,  352,  16,  16},  // 104  sprite 184  spare spare
    { 928,  352,  16,  16},  // 105  sprite 185  spare spare
    { 928,  352,  16,  16},  // 106  sprite 186  spare spare
    { 928,  352,  16,  16},  // 107  sprite 187  spare spare
    { 928,  352,  16,  16},  // 108  sprite 188  spare spare
    { 928,  352,  16,  16},  // 109  sprite 189  spare spare
    { 928,  352,  16,  16},  // 110  sprite 190  spare spare
    { 928,  352,  16,  16},  // 111  sprite 191  spare spare
    { 928,  352,  16,  16},  // 112  sprite 192  spare spare
    { 928,  352,  16,  16},  // 113  sprite 193  spare spare
    { 928,  352,  16,  16},  // 114  sprite 194  spare spare
    { 928,  352,  16,  16},  // 115  sprite 195  spare spare
    { 928,  352,  16,  16},  // 116  sprite 196  spare spare
    { 928,  352,  16,  16},  // 117  sprite 197  spare spare
    { 928,  352,  16,  16},  // 118  sprite 198  spare spare
    { 928,  352,  16,  16},  // 119  sprite 199  spare spare
    { 928,  352,  16,  16},  // 120  sprite 200  spare spare
    { 928,  352,  16,  16},  // 121  sprite 201  spare spare
    { 928,  352,  16,  16},  // 122  sprite 202  spare spare
    { 928,  352,  16,  16},  // 123  sprite 203  spare spare
    { 928,  352,  16,  16},  // 124  sprite 204  spare spare
    { 928,  352,  16,  16},  // 125  sprite 205  spare spare
    { 928,  352,  16,  16},  // 126  sprite 206  spare spare
    { 928,  352,  16,  16},  // 127  sprite 207  spare spare
    { 928,  352,  16,  16},  // 128  sprite 208  spare spare
    { 928,  352,  16,  16},  // 129  sprite 209  spare spare
    { 928,  352,  16,  16},  // 130  sprite 210  spare spare
    { 928,  352,  16,  16},  // 131  sprite 211  spare spare
    { 928,  352,  16,  16},  // 132  sprite 212  spare spare
    { 928,  352,  16,  16},  // 133  sprite 213  spare spare
    { 928,  352,  16,  16},  // 134  sprite 214  spare spare
    { 928,  352,  16,  16},  // 135  sprite 215  spare spare
    { 928,  352,  16,  16},  // 136  sprite 216  spare spare
    { 928,  352,  16,  16},  // 137  sprite 217  spare spare
    { 928,  352,  16,  16},  // 138  sprite 218  spare spare
    { 928,  352,  16,  16},  // 139  sprite 219  spare spare
    { 928,  352,  16,  16},  // 140  sprite 220  spare spare
    { 928,  352,  16,  16},  // 141  sprite 221  spare spare
    { 928,  352,  16,  16},  // 142  sprite 222  spare spare
    { 928,  352,  16,  16},  // 143  sprite 223  spare spare
    { 928,  352,  16,  16},  // 144  sprite 224  spare spare
    { 928,  352,  16,  16},  // 145  sprite 225  spare spare
    { 928,  352,  16,  16},  // 146  sprite 226  spare spare
    { 928,  352,  16,  16},  // 147  sprite 227  spare spare
    { 928,  352,  16,  16},  // 148  sprite 228  spare spare
    { 928,  352,  16,  16},  // 149  sprite 229  spare spare
    { 928,  352,  16,  16},  // 150  sprite 230  spare spare
    { 928,  352,  16,  16},  // 151  sprite 231  spare spare
    { 928,  352,  16,  16},  // 152  sprite 232  spare spare
    { 928,  352,  16,  16},  // 153  sprite 233  spare spare
    {  -1,    0,   0,   0},  // end
};

const SpriteRect SpriteRectsB[SPRITE_RECTS_B_ROWS + 1] = {
    {   0,    0,  80,  64},  //   0  sprite 1024  player 1
    {  80,    0,  80,  64},  //   1  sprite 1025  player 1
    { 160,    0,  80,  64},  //   2  sprite 1026  player 1
    {   0,   64,  80,  64},  //   3  sprite 1027  player 1
    {  80,   64,  80,  64},  //   4  sprite 1028  player 1
    { 160,   64,  80,  64},  //   5  sprite 1029  player 1
    { 240,  112,  80,  64},  //   6  sprite 1030  player legs 1
    {   0,  128,  80,  64},  //   7  sprite 1031  player legs 1
    {  80,  128,  80,  64},  //   8  sprite 1032  player legs 1
    { 160,  128,  80,  64},  //   9  sprite 1033  player legs 1
    { 320,  160,  80,  64},  //  10  sprite 1034  player legs 1
    { 400,  160,  80,  64},  //  11  sprite 1035  player legs 1
    {  64,  448,  64,  32},  //  12  sprite 1036  gun 1
    { 128,  448,  64,  32},  //  13  sprite 1037  gun 1
    {  64,  480,  64,  32},  //  14  sprite 1038  gun 1
    { 128,  480,  64,  32},  //  15  sprite 1039  gun 1
    { 304,  480,  64,  32},  //  16  sprite 1040  gun 1
    { 368,  480,  64,  32},  //  17  sprite 1041  gun 1
    { 464,    0,  32,  32},  //  18  sprite 1042  spark s
    { 464,   32,  32,  32},  //  19  sprite 1043  spark s
    { 464,   64,  32,  32},  //  20  sprite 1044  spark s
    { 192,  480,  32,  16},  //  21  sprite 1045  jet 1
    { 464,   96,  32,  32},  //  22  sprite 1046  spark s
    { 464,  128,  32,  32},  //  23  sprite 1047  spark s
    { 480,  160,  32,  32},  //  24  sprite 1048  spark s
    { 480,  192,  32,  32},  //  25  sprite 1049  spark s
    { 480,  224,  32,  32},  //  26  sprite 1050  spark s
    { 480,  256,  32,  32},  //  27  sprite 1051  spark s
    { 480,  288,  32,  32},  //  28  sprite 1052  spark s
    { 480,  320,  32,  32},  //  29  sprite 1053  spark s
    { 480,  352,  32,  32},  //  30  sprite 1054  spark s
    { 480,  384,  32,  32},  //  31  sprite 1055  spark s
    { 480,  416,  32,  32},  //  32  sprite 1056  spark s
    { 192,  448,  32,  32},  //  33  sprite 1057  spark s
    { 480,  448,  32,  32},  //  34  sprite 1058  spark s
    { 384,  544,  32,  32},  //  35  sprite 1059  spark s
    { 416,  544,  32,  32},  //  36  sprite 1060  spark s
    { 448,  544,  32,  32},  //  37  sprite 1061  spark s
    { 480,  544,  32,  32},  //  38  sprite 1062  spark s
    { 192,  560,  32,  32},  //  39  sprite 1063  spark s
    { 224,  560,  32,  32},  //  40  sprite 1064  spark s
    {   0,  576,  32,  32},  //  41  sprite 1065  spark s
    {  32,  576,  32,  32},  //  42  sprite 1066  spark s
    {  64,  576,  32,  32},  //  43  sprite 1067  spark s
    {  96,  576,  32,  32},  //  44  sprite 1068  spark s
    { 128,  576,  32,  32},  //  45  sprite 1069  spark s
    { 160,  576,  32,  32},  //  46  sprite 1070  spark s
    { 256,  576,  32,  32},  //  47  sprite 1071  spark s
    { 288,  576,  32,  32},  //  48  sprite 1072  spark s
    { 240,  432,  64,  64},  //  49  sprite 1073  weapon w
    {   0,  448,  64,  64},  //  50  sprite 1074  ring r
    { 352,  608, 144,  24},  //  51  sprite 1075  frame TIME
    { 336,    0,  64,  80},  //  52  sprite 1076  player hit 0
    { 400,    0,  64,  80},  //  53  sprite 1077  player hit 1
    { 336,   80,  64,  80},  //  54  sprite 1078  player hit 2
    { 400,   80,  64,  80},  //  55  sprite 1079  player hit 3
    { 320,  576,  32,  32},  //  56  sprite 1080  spark s
    { 352,  576,  32,  32},  //  57  sprite 1081  spark s
    { 384,  576,  32,  32},  //  58  sprite 1082  spark s
    { 416,  576,  32,  32},  //  59  sprite 1083  spark s
    { 448,  576,  32,  32},  //  60  sprite 1084  spark s
    { 480,  576,  32,  32},  //  61  sprite 1085  spark s
    { 192,  592,  32,  32},  //  62  sprite 1086  spark s
    { 224,  592,  32,  32},  //  63  sprite 1087  spark s
    { 496,    0,  16,  24},  //  64  sprite 1088  marker m
    { 496,   24,  16,  24},  //  65  sprite 1089  marker m
    { 496,   48,  16,  24},  //  66  sprite 1090  marker m
    { 496,   72,  16,  24},  //  67  sprite 1091  marker m
    { 496,   96,  16,  24},  //  68  sprite 1092  marker m
    { 320,  112,  16,  24},  //  69  sprite 1093  marker m
    {   0,  608,  32,  32},  //  70  sprite 1094  spark s
    { 352,  632, 144,  24},  //  71  sprite 1095  frame TIME+
    { 240,  176,  80,  64},  //  72  sprite 1096  player 2
    {   0,  192,  80,  64},  //  73  sprite 1097  player 2
    {  80,  192,  80,  64},  //  74  sprite 1098  player 2
    { 160,  192,  80,  64},  //  75  sprite 1099  player 2
    { 320,  224,  80,  64},  //  76  sprite 1100  player 2
    { 400,  224,  80,  64},  //  77  sprite 1101  player 2
    { 240,  240,  80,  64},  //  78  sprite 1102  player legs 2
    {   0,  256,  80,  64},  //  79  sprite 1103  player legs 2
    {  80,  256,  80,  64},  //  80  sprite 1104  player legs 2
    { 160,  256,  80,  64},  //  81  sprite 1105  player legs 2
    { 320,  288,  80,  64},  //  82  sprite 1106  player legs 2
    { 400,  288,  80,  64},  //  83  sprite 1107  player legs 2
    { 432,  480,  64,  32},  //  84  sprite 1108  gun 2
    { 192,  496,  64,  32},  //  85  sprite 1109  gun 2
    {   0,  512,  64,  32},  //  86  sprite 1110  gun 2
    {  64,  512,  64,  32},  //  87  sprite 1111  gun 2
    { 128,  512,  64,  32},  //  88  sprite 1112  gun 2
    { 256,  512,  64,  32},  //  89  sprite 1113  gun 2
    {  32,  608,  32,  32},  //  90  sprite 1114  spark s
    {  64,  608,  32,  32},  //  91  sprite 1115  spark s
    {  96,  608,  32,  32},  //  92  sprite 1116  spark s
    { 256,  496,  32,  16},  //  93  sprite 1117  jet 2
    { 320,  512,  64,  32},  //  94  sprite 1118  gun 2
    { 384,  512,  64,  32},  //  95  sprite 1119  gun 2
    { 448,  512,  64,  32},  //  96  sprite 1120  gun 2
    { 240,    0,  96, 112},  //  97  sprite 1121  wing 2
    { 128,  608,  32,  32},  //  98  sprite 1122  spark s
    { 160,  608,  32,  32},  //  99  sprite 1123  spark s
    { 240,  304,  80,  64},  // 100  sprite 1124  player 3
    {   0,  320,  80,  64},  // 101  sprite 1125  player 3
    {  80,  320,  80,  64},  // 102  sprite 1126  player 3
    { 160,  320,  80,  64},  // 103  sprite 1127  player 3
    { 320,  352,  80,  64},  // 104  sprite 1128  player 3
    { 400,  352,  80,  64},  // 105  sprite 1129  player 3
    { 240,  368,  80,  64},  // 106  sprite 1130  player legs 3
    {   0,  384,  80,  64},  // 107  sprite 1131  player legs 3
    {  80,  384,  80,  64},  // 108  sprite 1132  player legs 3
    { 160,  384,  80,  64},  // 109  sprite 1133  player legs 3
    { 320,  416,  80,  64},  // 110  sprite 1134  player legs 3
    { 400,  416,  80,  64},  // 111  sprite 1135  player legs 3
    { 192,  528,  64,  32},  // 112  sprite 1136  gun 3
    {   0,  544,  64,  32},  // 113  sprite 1137  gun 3
    {  64,  544,  64,  32},  // 114  sprite 1138  gun 3
    { 128,  544,  64,  32},  // 115  sprite 1139  gun 3
    { 256,  544,  64,  32},  // 116  sprite 1140  gun 3
    { 320,  544,  64,  32},  // 117  sprite 1141  gun 3
    { 256,  608,  32,  32},  // 118  sprite 1142  spark s
    { 288,  608,  32,  32},  // 119  sprite 1143  spark s
    { 320,  608,  32,  32},  // 120  sprite 1144  spark s
    { 192,  624,  32,  16},  // 121  sprite 1145  jet 3
    {  -1,    0,   0,   0},  // end
};

const SpriteRect SpriteRectsC[SPRITE_RECTS_C_ROWS + 1] = {
    {   0,  896, 640, 128},  //   0  sprite 2048  logo KESTRAVAN
    { 768,  128,  96,  96},  //   1  sprite 2049  bomber b
    { 864,  128,  96,  96},  //   2  sprite 2050  bomber b
    { 768,  224,  96,  96},  //   3  sprite 2051  bomber b
    { 864,  224,  96,  96},  //   4  sprite 2052  explosion x
    {   0,  256,  96,  96},  //   5  sprite 2053  bomber b
    {  96,  256,  96,  96},  //   6  sprite 2054  bomber b
    { 576,  320,  96,  24},  //   7  sprite 2055  beam lance
    { 960,  192,  32,  32},  //   8  sprite 2056  spark s
    { 576,  128,  64, 128},  //   9  sprite 2057  bomber b
    { 640,  128,  64, 128},  //  10  sprite 2058  bomber b
    { 704,  128,  64, 128},  //  11  sprite 2059  bomber b
    { 992,  192,  32,  32},  //  12  sprite 2060  spark s
    {   0,    0, 128, 128},  //  13  sprite 2061  flare f
    { 192,  256,  96,  96},  //  14  sprite 2062  flare f
    { 288,  256,  96,  96},  //  15  sprite 2063  flare f
    { 384,  256,  96,  96},  //  16  sprite 2064  flare f
    { 256,    0,  96, 128},  //  17  sprite 2065  bomber b
    { 352,    0,  96, 128},  //  18  sprite 2066  bomber b
    { 448,    0,  96, 128},  //  19  sprite 2067  bomber b
    { 544,    0,  96, 128},  //  20  sprite 2068  bomber b
    { 960,  224,  32,  32},  //  21  sprite 2069  star s
    { 992,  224,  32,  32},  //  22  sprite 2070  star s
    { 640,    0,  96, 128},  //  23  sprite 2071  bomber b
    { 736,    0,  96, 128},  //  24  sprite 2072  bomber b
    { 832,    0,  96, 128},  //  25  sprite 2073  bomber b
    { 928,    0,  96, 128},  //  26  sprite 2074  bomber b
    { 128,    0, 128, 128},  //  27  sprite 2075  ring portal
    { 480,  256,  96,  96},  //  28  sprite 2076  ring mark
    {   0,  352, 640,  32},  //  29  sprite 2077  beam ray
    {   0,  128,  96, 128},  //  30  sprite 2078  bomber b
    {  96,  128,  80, 128},  //  31  sprite 2079  bomber b
    { 176,  128,  80, 128},  //  32  sprite 2080  bomber b
    { 256,  128,  80, 128},  //  33  sprite 2081  bomber b
    { 960,  128,  64,  64},  //  34  sprite 2082  flare f
    { 704,  256,  32,  32},  //  35  sprite 2083  enemy part sat
    { 336,  128,  80, 128},  //  36  sprite 2084  bomber b
    { 416,  128,  80, 128},  //  37  sprite 2085  bomber b
    { 496,  128,  80, 128},  //  38  sprite 2086  bomber b
    { 576,  256, 128,  32},  //  39  sprite 2087  blade blade
    { 576,  288, 128,  32},  //  40  sprite 2088  blade blade
    { 512, 1168, 112, 112},  //  41  sprite 2089  bomber b
    { 608, 1408, 112, 112},  //  42  sprite 2090  bomber b
    { 960, 1696,  64,  64},  //  43  sprite 2091  flare f
    { 624, 1024, 128, 128},  //  44  sprite 2092  flare f
    {   0, 1024,   0,   0},  //  45  sprite 2093  none
    { 960, 1760,  64,  64},  //  46  sprite 2094  enemy e
    { 800, 1856,  96,  48},  //  47  sprite 2095  sign DANGER
    { 352, 1792,  64,  64},  //  48  sprite 2096  enemy e
    { 416, 1792,  64,  64},  //  49  sprite 2097  enemy e
    { 480, 1792,  64,  64},  //  50  sprite 2098  enemy e
    { 672, 1792,  64,  64},  //  51  sprite 2099  enemy e
    { 736, 1792,  64,  64},  //  52  sprite 2100  enemy e
    { 800, 1792,  64,  64},  //  53  sprite 2101  enemy e
    { 864, 1792,  64,  64},  //  54  sprite 2102  enemy e
    { 544, 1808,  64,  64},  //  55  sprite 2103  enemy e
    {   0, 2016,  64,  32},  //  56  sprite 2104  enemy part lid
    { 608, 1808,  64,  64},  //  57  sprite 2105  enemy e
    {   0, 1824,  64,  64},  //  58  sprite 2106  enemy e
    {  64, 1824,  64,  64},  //  59  sprite 2107  enemy e
    { 576, 1536,  32,  32},  //  60  sprite 2108  enemy part sat
    { 128, 1824,  64,  64},  //  61  sprite 2109  enemy e
    { 928, 1824,  64,  64},  //  62  sprite 2110  enemy e
    { 192, 1856,  64,  64},  //  63  sprite 2111  enemy e
    {  64, 2016,  64,  32},  //  64  sprite 2112  enemy part gun
    { 976, 1408,  48,  48},  //  65  sprite 2113  enemy e
    { 192, 1792,  80,  64},  //  66  sprite 2114  enemy e
    { 272, 1792,  80,  64},  //  67  sprite 2115  enemy e
    { 128, 2016,  64,  32},  //  68  sprite 2116  enemy part gun
    { 848, 1504, 120,  96},  //  69  sprite 2117  enemy e
    { 864,  448,  48,  24},  //  70  sprite 2118  missile m
    { 912,  448,  48,  24},  //  71  sprite 2119  missile m
    { 960,  448,  48,  24},  //  72  sprite 2120  missile m
    { 640,  472,  48,  24},  //  73  sprite 2121  missile m
    {   0, 1024, 512, 256},  //  74  sprite 2122  big fortress
    { 448, 1728,  96,  64},  //  75  sprite 2123  enemy e
    { 720, 1408, 128,  96},  //  76  sprite 2124  enemy e
    { 256, 1408,  80, 128},  //  77  sprite 2125  enemy e
    { 336, 1408,  80, 128},  //  78  sprite 2126  enemy e
    { 416, 1408,  80, 128},  //  79  sprite 2127  enemy e
    { 496, 1408,  80, 128},  //  80  sprite 2128  enemy e
    { 576, 1568,  32,  32},  //  81  sprite 2129  enemy part sat
    { 256, 1856,  64,  64},  //  82  sprite 2130  enemy e
    { 320, 1856,  64,  64},  //  83  sprite 2131  enemy e
    { 384, 1856,  64,  64},  //  84  sprite 2132  enemy e
    { 448, 1856,  64,  64},  //  85  sprite 2133  enemy e
    { 672, 1856,  64,  64},  //  86  sprite 2134  enemy head
    { 576, 1408,  32, 128},  //  87  sprite 2135  enemy part tether
    { 992, 1600,  32,  32},  //  88  sprite 2136  enemy part sat
    { 752, 1024, 128, 128},  //  89  sprite 2137  big large
    { 880, 1024, 128, 128},  //  90  sprite 2138  big large
    { 624, 1152, 128, 128},  //  91  sprite 2139  big large
    { 752, 1152, 128, 128},  //  92  sprite 2140  big large
    { 880, 1152, 128, 128},  //  93  sprite 2141  big large
    {   0, 1280, 128, 128},  //  94  sprite 2142  big large
    { 736, 1856,  64,  64},  //  95  sprite 2143  enemy part a
    { 512, 1872,  64,  64},  //  96  sprite 2144  enemy part r
    { 576, 1872,  64,  64},  //  97  sprite 2145  enemy part m
    { 320,  448,  64,  32},  //  98  sprite 2146  enemy part arm
    { 384,  448,  64,  32},  //  99  sprite 2147  enemy part arm
    {   0, 1888,  64,  64},  // 100  sprite 2148  enemy core
    { 672, 1616,  32,  32},  // 101  sprite 2149  enemy part sat
    { 608, 1520,  96,  96},  // 102  sprite 2150  enemy e
    {   0, 1536,  96,  96},  // 103  sprite 2151  enemy e
    {  96, 1536,  96,  96},  // 104  sprite 2152  enemy e
    { 192, 1536,  96,  96},  // 105  sprite 2153  enemy e
    { 448,  448,  64,  32},  // 106  sprite 2154  enemy part gun
    { 288, 1536,  96,  96},  // 107  sprite 2155  enemy e
    { 384, 1536,  96,  96},  // 108  sprite 2156  enemy e
    { 480, 1536,  96,  96},  // 109  sprite 2157  enemy e
    { 704, 1600,  96,  96},  // 110  sprite 2158  enemy e
    { 512,  448,  64,  32},  // 111  sprite 2159  enemy part gun
    {  64, 1888,  64,  64},  // 112  sprite 2160  enemy e
    { 128, 1888,  64,  64},  // 113  sprite 2161  enemy e
    { 192, 1920,  64,  64},  // 114  sprite 2162  enemy e
    { 800, 1600,  96,  96},  // 115  sprite 2163  enemy e
    { 256, 1920,  64,  64},  // 116  sprite 2164  enemy e
    { 320, 1920,  64,  64},  // 117  sprite 2165  enemy e
    { 384, 1920,  64,  64},  // 118  sprite 2166  enemy e
    { 448, 1920,  64,  64},  // 119  sprite 2167  enemy e
    { 640, 1920,  64,  64},  // 120  sprite 2168  enemy e
    { 704, 1920,  64,  64},  // 121  sprite 2169  enemy e
    { 512, 1936,  64,  64},  // 122  sprite 2170  enemy e
    { 576, 1936,  64,  64},  // 123  sprite 2171  enemy e
    {   0, 1952,  64,  64},  // 124  sprite 2172  enemy e
    {  64, 1952,  64,  64},  // 125  sprite 2173  enemy e
    { 128, 1952,  64,  64},  // 126  sprite 2174  enemy e
    { 192, 1984,  64,  64},  // 127  sprite 2175  enemy e
    { 896, 1600,  96,  96},  // 128  sprite 2176  enemy e
    { 848, 1408, 128,  96},  // 129  sprite 2177  enemy e
    { 256, 1984,  64,  64},  // 130  sprite 2178  enemy e
    { 320, 1984,  64,  64},  // 131  sprite 2179  enemy e
    { 384, 1984,  64,  64},  // 132  sprite 2180  enemy e
    { 448, 1984,  64,  64},  // 133  sprite 2181  enemy e
    { 640, 1984,  64,  64},  // 134  sprite 2182  enemy e
    { 128, 1280, 128, 128},  // 135  sprite 2183  big e
    { 256, 1280, 128, 128},  // 136  sprite 2184  big e
    { 992, 1632,  32,  32},  // 137  sprite 2185  debris d
    { 672, 1648,  32,  32},  // 138  sprite 2186  debris d
    { 992, 1664,  32,  32},  // 139  sprite 2187  debris d
    { 544, 1728,  32,  32},  // 140  sprite 2188  debris d
    { 704, 1984,  64,  64},  // 141  sprite 2189  enemy e
    { 960,  256,  64,  64},  // 142  sprite 2190  enemy e
    { 704,  288,  64,  64},  // 143  sprite 2191  enemy e
    { 768,  320,  64,  64},  // 144  sprite 2192  enemy e
    { 720, 1504, 128,  96},  // 145  sprite 2193  enemy car
    { 512, 2000, 128,  32},  // 146  sprite 2194  enemy part rail
    { 832,  320,  64,  64},  // 147  sprite 2195  enemy e
    { 896,  320,  64,  64},  // 148  sprite 2196  enemy e
    { 960,  320,  64,  64},  // 149  sprite 2197  enemy e
    { 640,  344,  64,  64},  // 150  sprite 2198  enemy e
    { 704,  352,  64,  64},  // 151  sprite 2199  enemy e
    { 544, 1760,  32,  32},  // 152  sprite 2200  enemy part p
    { 384, 1280, 128, 128},  // 153  sprite 2201  ring warp
    {   0,  384,  64,  64},  // 154  sprite 2202  enemy e
    {  64,  384,  64,  64},  // 155  sprite 2203  enemy e
    { 128,  384,  64,  64},  // 156  sprite 2204  enemy e
    { 192,  384,  64,  64},  // 157  sprite 2205  enemy e
    { 256,  384,  64,  64},  // 158  sprite 2206  enemy e
    { 320,  384,  64,  64},  // 159  sprite 2207  enemy e
    { 928, 1792,  32,  32},  // 160  sprite 2208  star s
    { 576,  448,  64,  32},  // 161  sprite 2209  enemy part gun
    { 992, 1824,  32,  32},  // 162  sprite 2210  enemy part chain
    { 896, 1856,  32,  32},  // 163  sprite 2211  enemy part chain
    { 992, 1856,  32,  32},  // 164  sprite 2212  enemy part chain
    { 640, 1872,  32,  32},  // 165  sprite 2213  enemy part chain
    { 576, 1616,  96,  96},  // 166  sprite 2214  enemy e
    {   0, 1632,  96,  96},  // 167  sprite 2215  enemy e
    {  96, 1632,  96,  96},  // 168  sprite 2216  enemy e
    { 192, 1632,  96,  96},  // 169  sprite 2217  enemy e
    { 288, 1632,  96,  96},  // 170  sprite 2218  enemy e
    { 384, 1632,  96,  96},  // 171  sprite 2219  enemy e
    { 480, 1632,  96,  96},  // 172  sprite 2220  enemy e
    { 672, 1696,  96,  96},  // 173  sprite 2221  enemy e
    { 768, 1696,  96,  96},  // 174  sprite 2222  enemy core
    { 768, 1968,  32,  32},  // 175  sprite 2223  enemy part p
    { 192, 1728, 128,  64},  // 176  sprite 2224  enemy part jaw
    { 320, 1728, 128,  64},  // 177  sprite 2225  enemy part jaw
    { 512, 1280, 128, 128},  // 178  sprite 2226  big e
    { 640, 1280, 128, 128},  // 179  sprite 2227  big e
    { 768, 1280, 128, 128},  // 180  sprite 2228  big e
    { 768, 2000,  32,  32},  // 181  sprite 2229  enemy part p
    { 736,  256,  32,  32},  // 182  sprite 2230  enemy part p
    { 768,  448,  32,  32},  // 183  sprite 2231  enemy part p
    { 800,  448,  32,  32},  // 184  sprite 2232  enemy part p
    { 832,  448,  32,  32},  // 185  sprite 2233  enemy part p
    { 976, 1456,  48,  48},  // 186  sprite 2234  block R
    { 968, 1504,  48,  48},  // 187  sprite 2235  block G
    { 968, 1552,  48,  48},  // 188  sprite 2236  block B
    { 768, 1920,  48,  48},  // 189  sprite 2237  block Y
    { 384,  384,  64,  64},  // 190  sprite 2238  ring halo
    { 448,  384,  64,  64},  // 191  sprite 2239  ring halo
    { 896, 1280, 128, 128},  // 192  sprite 2240  boss e
    {   0, 1408, 128, 128},  // 193  sprite 2241  boss e
    { 128, 1408, 128, 128},  // 194  sprite 2242  boss e
    { 512, 1024, 112, 144},  // 195  sprite 2243  boss e
    { 864, 1696,  96,  96},  // 196  sprite 2244  boss e
    { 576, 1712,  96,  96},  // 197  sprite 2245  boss e
    {   0, 1728,  96,  96},  // 198  sprite 2246  boss e
    {  96, 1728,  96,  96},  // 199  sprite 2247  boss e
    { 512,  384,  64,  64},  // 200  sprite 2248  enemy e
    { 576,  384,  64,  64},  // 201  sprite 2249  enemy e
    { 768,  384,  64,  64},  // 202  sprite 2250  enemy e
    { 832,  384,  64,  64},  // 203  sprite 2251  enemy e
    { 896,  384,  64,  64},  // 204  sprite 2252  enemy e
    { 960,  384,  64,  64},  // 205  sprite 2253  enemy e
    { 640,  408,  64,  64},  // 206  sprite 2254  enemy e
    { 704,  416,  64,  64},  // 207  sprite 2255  enemy e
    {   0,  448,  64,  64},  // 208  sprite 2256  enemy e
    {  64,  448,  64,  64},  // 209  sprite 2257  enemy e
    { 128,  448,  64,  64},  // 210  sprite 2258  enemy e
    { 192,  448,  64,  64},  // 211  sprite 2259  enemy e
    { 256,  448,  64,  64},  // 212  sprite 2260  enemy e
    {   0, 1024,   0,   0},  // 213  sprite 2261  none
    {   0, 1024,   0,   0},  // 214  sprite 2262  none
    {   0, 1024,   0,   0},  // 215  sprite 2263  none
    {   0, 1024,   0,   0},  // 216  sprite 2264  none
    {   0, 1024,   0,   0},  // 217  sprite 2265  none
    {   0, 1024,   0,   0},  // 218  sprite 2266  none
    {   0, 1024,   0,   0},  // 219  sprite 2267  none
    {   0, 1024,   0,   0},  // 220  sprite 2268  none
    {   0, 1024,   0,   0},  // 221  sprite 2269  none
    {   0, 1024,   0,   0},  // 222  sprite 2270  none
    {   0, 1024,   0,   0},  // 223  sprite 2271  none
    {  -1,    0,   0,   0},  // end
};

const SpriteRect SpriteRectsD[SPRITE_RECTS_D_ROWS + 1] = {
    { 128,    0, 128, 512},  //   0  sprite 3072  far hills
    {   0,    0, 128, 512},  //   1  sprite 3073  near ground
    { 257,    1, 198, 198},  //   2  sprite 3074  moon
    { 456,    0, 128, 512},  //   3  sprite 3075  clouds
    { 512,  528, 256, 256},  //   4  sprite 3076  ruins
    { 584,    0, 256, 256},  //   5  sprite 3077  ring arrival
    { 256,  200, 128, 128},  //   6  sprite 3078  tile t
    {   0,  528, 448,  64},  //   7  sprite 3079  pillar slab
    { 584,  256, 256, 256},  //   8  sprite 3080  emblem emblem
    { 384,  200,  64,  64},  //   9  sprite 3081  tile t
    { 384,  264,  64,  64},  //  10  sprite 3082  tile t
    { 840,  384,  64,  64},  //  11  sprite 3083  tile t
    { 904,  384,  64,  64},  //  12  sprite 3084  tile t
    { 256,  392,  64,  64},  //  13  sprite 3085  tile t
    { 320,  392,  64,  64},  //  14  sprite 3086  tile t
    { 384,  392,  64,  64},  //  15  sprite 3087  tile t
    { 840,  448,  64,  64},  //  16  sprite 3088  tile t
    { 904,  448,  64,  64},  //  17  sprite 3089  tile t
    { 256,  456,  64,  64},  //  18  sprite 3090  tile t
    {   0,  592, 512,  64},  //  19  sprite 3091  gate beam
    { 320,  456,  64,  64},  //  20  sprite 3092  tile t
    {  -1,    0,   0,   0},  // end
};

const FixedCell FixedCells[FIXED_CELL_COUNT] = {
    {4070, 640, 440, 192, 480, 4},   // portrait of character 1
    {4071, 832, 440, 192, 480, 4},   // portrait of character 2
    {4072, 384, 0, 192, 480, 7},     // portrait of character 3
    {4073, 384, 480, 336, 32, 7},
    {4074, 720, 480, 304, 32, 7},
    {4075, 872, 0, 152, 480, 7},
    {4077, 640, 984, 384, 20, 4},
    {4078, 640, 1004, 384, 20, 4},
    {4079, 576, 0, 296, 480, 7},
    {4080, 513, 513, 510, 510, 7},   // the big disc of the relic select
    {4081, 384, 512, 128, 512, 7},
    {4082, 824, 880, 200, 144, 2},   // the loading picture
    {4083, 0, 0, 512, 512, 5},
    {4084, 512, 0, 512, 256, 5},
    {4085, 640, 920, 384, 64, 4},    // area pictures 1..5 follow
    {4086, 640, 256, 384, 64, 5},
    {4087, 640, 320, 384, 64, 5},
    {4088, 640, 384, 384, 64, 5},
    {4089, 640, 448, 384, 64, 5},
    {4092, 640, 0, 384, 440, 4},
    {4093, 0, 544, 640, 480, 4},     // menu background
    {4094, 0, 480, 640, 64, 4},      // selection bar
    {4095, 0, 0, 640, 480, 4},       // title background
};
