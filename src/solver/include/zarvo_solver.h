/*
 * zarvo_solver.h - the C interface of libzarvo, Zarvo's double-dummy engine.
 *
 * Conventions at this boundary:
 *  - seats: 0 North, 1 East, 2 South, 3 West;
 *  - suits: 0 spades, 1 hearts, 2 diamonds, 3 clubs; strains add 4 no-trump;
 *  - a holding is a bit set with bit r set for rank r (2..14, ace 14);
 *  - PBN deal texts look like "N:AKQ.T98.765.432 ..." (first seat, then four hands
 *    clockwise, suits spades to clubs separated by dots, "-" or nothing for a void);
 *  - every function returns ZARVO_RETURN_NO_FAULT (1) on success and a negative code
 *    from the list below otherwise; none throws, none keeps a pointer it was given.
 *
 * Threads: batch functions spread their work over worker threads (SetMaxThreads).
 * SolveBoard calls on different caller threads are safe when each caller uses its own
 * threadIndex; the library keeps search tables per thread index between calls.
 */
#ifndef ZARVO_SOLVER_H
#define ZARVO_SOLVER_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define ZARVO_API __declspec(dllexport)
#else
#define ZARVO_API __attribute__((visibility("default")))
#endif

/* Result codes. -1 .. -13 are the entries of the program's error table. */
#define ZARVO_RETURN_NO_FAULT 1
#define ZARVO_RETURN_NO_VALID_CARD (-1)   /* hand sizes or trick cards do not fit */
#define ZARVO_RETURN_ZERO_CARDS (-2)      /* nobody holds a card */
#define ZARVO_RETURN_TARGET_TOO_HIGH (-3) /* target > tricks left */
#define ZARVO_RETURN_DUPLICATE_CARDS (-4) /* a card held or played twice */
#define ZARVO_RETURN_TARGET_BELOW_MINUS1 (-5)
#define ZARVO_RETURN_TARGET_ZERO (-6)
#define ZARVO_RETURN_TARGET_ABOVE_13 (-7)
#define ZARVO_RETURN_SOLUTIONS_BELOW_1 (-8)
#define ZARVO_RETURN_SOLUTIONS_ABOVE_3 (-9)
#define ZARVO_RETURN_TOO_MANY_CARDS (-10) /* a hand holds more than 13 cards */
#define ZARVO_RETURN_OUT_OF_MEMORY (-11)
#define ZARVO_RETURN_SUIT_OR_RANK (-12) /* trump, seat, suit or rank value out of range */
#define ZARVO_RETURN_ACCESS (-13)       /* null pointer or unexpected internal failure */
/* Codes beyond the program's table ("DD error n"). */
#define ZARVO_RETURN_MODE (-14)         /* mode out of range */
#define ZARVO_RETURN_THREAD_INDEX (-15) /* threadIndex out of range */
#define ZARVO_RETURN_BATCH_SIZE (-16)   /* number of deals or boards out of range */
#define ZARVO_RETURN_PBN (-17)          /* a PBN deal text that cannot be read */
#define ZARVO_RETURN_PAR_INPUT (-18)    /* dealer, vulnerability or table value out of range */

#define ZARVO_MAX_THREAD_INDEX 63 /* threadIndex 0..63 */
#define ZARVO_MAX_TABLES 32       /* deals per CalcAllTablesPBN call */
#define ZARVO_MAX_BOARDS 200      /* positions per SolveAllChunks call */
#define ZARVO_PBN_LENGTH 80       /* bytes of a PBN deal text field, terminating zero included */

/* A position: trump (0..4), first (leader of the current trick), up to three cards
 * already in the trick in playing order (rank 0 = no card), and the cards still held. */
struct deal {
  int trump;
  int first;
  int currentTrickSuit[3];
  int currentTrickRank[3];
  unsigned int remainCards[4][4]; /* [seat][suit] */
};

/* The same position with the held cards as a PBN deal text (hands may be short). */
struct dealPBN {
  int trump;
  int first;
  int currentTrickSuit[3];
  int currentTrickRank[3];
  char remainCards[ZARVO_PBN_LENGTH];
};

/* SolveBoard's answer. score[i] is the number of tricks the side to play takes from
 * the current trick on when card i is played; equals[i] holds the lower cards of the
 * same hand and suit that are worth the same (bit r for rank r). Cards come in order of
 * score, best first. nodes counts the positions searched. */
struct futureTricks {
  int nodes;
  int cards;
  int suit[13];
  int rank[13];
  int equals[13];
  int score[13];
};

/* A full deal for table calculation. */
struct ddTableDeal {
  unsigned int cards[4][4]; /* [seat][suit] */
};

struct ddTableDealPBN {
  char cards[ZARVO_PBN_LENGTH];
};

struct ddTableDealsPBN {
  int noOfTables;
  struct ddTableDealPBN deals[ZARVO_MAX_TABLES];
};

/* Tricks each seat takes as declarer: resTable[strain][seat]. */
struct ddTableResults {
  int resTable[5][4];
};

/* noOfBoards: number of (deal, strain) pairs that were solved. */
struct ddTablesRes {
  int noOfBoards;
  struct ddTableResults results[ZARVO_MAX_TABLES];
};

/* Par without a dealer: index 0 when North-South may bid first, 1 when East-West may.
 * parScore is "NS " + the score from North-South's view; parContractsString lists the
 * par contracts separated by commas. */
struct parResults {
  char parScore[2][16];
  char parContractsString[2][128];
};

struct allParResults {
  struct parResults presults[ZARVO_MAX_TABLES];
};

/* Par for a given dealer: the score from North-South's view and up to ten contracts
 * such as "4S-NS", "3N-S+1", "5D*-EW-2"; a passed-out deal gives one entry "pass" and
 * score 0. */
struct parResultsDealer {
  int number;
  int score;
  char contracts[10][10];
};

struct boards {
  int noOfBoards;
  struct deal deals[ZARVO_MAX_BOARDS];
  int target[ZARVO_MAX_BOARDS];
  int solutions[ZARVO_MAX_BOARDS];
  int mode[ZARVO_MAX_BOARDS];
};

struct boardsPBN {
  int noOfBoards;
  struct dealPBN deals[ZARVO_MAX_BOARDS];
  int target[ZARVO_MAX_BOARDS];
  int solutions[ZARVO_MAX_BOARDS];
  int mode[ZARVO_MAX_BOARDS];
};

struct solvedBoards {
  int noOfBoards;
  struct futureTricks solvedBoard[ZARVO_MAX_BOARDS];
};

/* Solves a position for the side to play.
 * target: -1 finds the best score; 1..13 only asks whether a card reaches that many
 *   tricks: each card's score is then target when it does and 0 when it does not.
 * solutions: 1 the best card; 2 every card with the best score; 3 every playable card.
 * mode: 0 returns a lone playable card (with its equals) without searching, score -2;
 *   1 and 2 always search. The search tables of threadIndex are kept between calls
 *   (they stay valid for any position), so mode 2 needs no extra care from the caller.
 * threadIndex: 0..ZARVO_MAX_THREAD_INDEX; one caller thread per index at a time. */
ZARVO_API int SolveBoard(struct deal dl, int target, int solutions, int mode,
                         struct futureTricks* futp, int threadIndex);
ZARVO_API int SolveBoardPBN(struct dealPBN dlpbn, int target, int solutions, int mode,
                            struct futureTricks* futp, int threadIndex);
/* SolveBoard taking the position by pointer, for callers that cannot pass records by
 * value. */
ZARVO_API int SolveBoardBin(const struct deal* dl, int target, int solutions, int mode,
                            struct futureTricks* futp, int threadIndex);

/* The 20 double-dummy results of one full deal (13 cards a hand). */
ZARVO_API int CalcDDtable(struct ddTableDeal tableDeal, struct ddTableResults* tablep);
ZARVO_API int CalcDDtablePBN(struct ddTableDealPBN tableDealPBN, struct ddTableResults* tablep);

/* Tables of up to ZARVO_MAX_TABLES deals. trumpFilter[strain] = 1 leaves that strain
 * out (its results stay 0); a null trumpFilter computes all. mode -1: no par; 0..3: par
 * for each deal into presp with vulnerability 0 none, 1 both, 2 North-South, 3 East-West. */
ZARVO_API int CalcAllTablesPBN(struct ddTableDealsPBN* dealsp, int mode, int trumpFilter[5],
                               struct ddTablesRes* resp, struct allParResults* presp);

/* Par of a table with vulnerability 0 none, 1 both, 2 North-South, 3 East-West. */
ZARVO_API int Par(struct ddTableResults* tablep, struct parResults* presp, int vulnerable);
/* Par when dealer (0..3) calls first. Returns 1, or a negative code. */
ZARVO_API int DealerPar(struct ddTableResults* tablep, struct parResultsDealer* presp, int dealer,
                        int vulnerable);

/* Solves bop->noOfBoards positions (at most ZARVO_MAX_BOARDS) over the worker threads.
 * chunkSize (>= 1) positions go to a thread at a time. Fails with the first negative
 * code of any position. */
ZARVO_API int SolveAllChunksBin(struct boards* bop, struct solvedBoards* solvedp, int chunkSize);
ZARVO_API int SolveAllChunksPBN(struct boardsPBN* bop, struct solvedBoards* solvedp, int chunkSize);

/* Releases every search table that is not in use. */
ZARVO_API void FreeMemory(void);
/* Upper bound of worker threads for batch calls; 0 or less means one per core. */
ZARVO_API void SetMaxThreads(int userThreads);

/* Positions searched by all calls since the library was loaded (for statistics; not
 * one of the twelve names the program needs). */
ZARVO_API unsigned long long NodesSearched(void);

#ifdef __cplusplus
}
#endif

#endif /* ZARVO_SOLVER_H */
