#pragma once
// A stand-in for the host's array interface, for tests only: the gateways and
// host/ compile against it unchanged, so a whole module runs in a test binary,
// under sanitizers and a fuzzer, without an interpreter. Written from what the
// modules use; the shipped modules compile against the real host's header.
//
// Where hosts differ, it takes the stricter side: mwSize is unsigned (as in
// MATLAB) so a sign mix-up shows as a warning, arrays hold exactly their
// elements so a read past one is a sanitizer report, and mxGetString copies
// nothing when the text does not fit (as GNU Octave does). Characters are bytes
// of UTF-8 text, as in GNU Octave, or, built with TOFSPEC_TESTHOST_WIDE_CHARS,
// 16-bit units of UTF-16 text, as in MATLAB (a second variant of the host and
// of the modules built on it). MATLAB's string class is there too.

#include <cstddef>
#include <cstdint>

#define TOFSPEC_TEST_HOST 1

struct mxArray_tag;
typedef struct mxArray_tag mxArray;

typedef std::size_t mwSize;
typedef std::size_t mwIndex;
#ifdef TOFSPEC_TESTHOST_WIDE_CHARS
typedef char16_t mxChar;
#else
typedef char mxChar;
#endif

typedef enum {
  mxUNKNOWN_CLASS = 0,
  mxCELL_CLASS,
  mxSTRUCT_CLASS,
  mxLOGICAL_CLASS,
  mxCHAR_CLASS,
  mxVOID_CLASS,
  mxDOUBLE_CLASS,
  mxSINGLE_CLASS,
  mxINT8_CLASS,
  mxUINT8_CLASS,
  mxINT16_CLASS,
  mxUINT16_CLASS,
  mxINT32_CLASS,
  mxUINT32_CLASS,
  mxINT64_CLASS,
  mxUINT64_CLASS,
  mxFUNCTION_CLASS
} mxClassID;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

extern "C" {

// What a module is handed and reads.
bool mxIsNumeric(const mxArray* a);
bool mxIsChar(const mxArray* a);
bool mxIsDouble(const mxArray* a);
bool mxIsSingle(const mxArray* a);
bool mxIsInt32(const mxArray* a);
bool mxIsLogical(const mxArray* a);
bool mxIsCell(const mxArray* a);
bool mxIsStruct(const mxArray* a);
bool mxIsComplex(const mxArray* a);
bool mxIsSparse(const mxArray* a);
bool mxIsEmpty(const mxArray* a);
// True for "string" on an array of MATLAB's string class, and for the name of
// any other array's class ("double", "char", ...).
bool mxIsClass(const mxArray* a, const char* name);
mxClassID mxGetClassID(const mxArray* a);
std::size_t mxGetM(const mxArray* a);
std::size_t mxGetN(const mxArray* a);
std::size_t mxGetNumberOfElements(const mxArray* a);
mwSize mxGetNumberOfDimensions(const mxArray* a);
const mwSize* mxGetDimensions(const mxArray* a);
std::size_t mxGetElementSize(const mxArray* a);
double* mxGetPr(const mxArray* a);
double* mxGetPi(const mxArray* a);
void* mxGetData(const mxArray* a);
mxChar* mxGetChars(const mxArray* a);
double mxGetScalar(const mxArray* a);
int mxGetString(const mxArray* a, char* buffer, mwSize length);
char* mxArrayToString(const mxArray* a);
void mxCopyPtrToReal8(const double* from, double* to, mwSize n);

// What a module creates: zero-filled (or, uninitialised, poisoned) arrays that
// it hands over in plhs or releases.
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity flag);
mxArray* mxCreateDoubleScalar(double value);
mxArray* mxCreateNumericMatrix(mwSize m, mwSize n, mxClassID id, mxComplexity flag);
mxArray* mxCreateUninitNumericMatrix(mwSize m, mwSize n, mxClassID id, mxComplexity flag);
mxArray* mxCreateString(const char* text);
mxArray* mxDuplicateArray(const mxArray* a);
void mxDestroyArray(mxArray* a);

void* mxMalloc(std::size_t n);
void* mxCalloc(std::size_t n, std::size_t size);
void* mxRealloc(void* p, std::size_t n);
void mxFree(void* p);

// Ends the call: raises testhost::HostError, which the test catches.
[[noreturn]] void mexErrMsgTxt(const char* text);
[[noreturn]] void mexErrMsgIdAndTxt(const char* identifier, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Appends to the captured console of the calling thread.
int mexPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Knows one function, "char", of one character array or string array (a
// missing string fails). On failure it returns an exception object (a struct
// array here) and sets no output; see also testhost::set_call_failure.
mxArray* mexCallMATLABWithTrap(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[],
                               const char* name);

// The stand-in's own, no MEX function: where a module built on it asks whether
// the user interrupted the call, as no MEX host documents a way to. Raises
// testhost::HostFault("interrupted") where testhost::set_interrupt_after says.
void testhost_check_interrupt(void);

// Each module defines this one.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
}
