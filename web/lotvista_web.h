/* The page's interface to the libraries. The page writes a request into the
 * room lv_request gives, calls one function, and reads its reply at lv_reply
 * (the function returns the reply's size). Requests and replies are lists of
 * byte strings (frames.h); a reply is names and values. The module keeps no
 * state between calls but the two buffers, and has no file system and no
 * threads. */
#ifndef LOTVISTA_WEB_H
#define LOTVISTA_WEB_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room for a request of size bytes, valid until the next call of lv_request. */
unsigned char* lv_request(size_t size);
/* The reply of the last call. */
const unsigned char* lv_reply(void);

/* The console program on a plan typed into the page. Request: the results
 * name, the nine answers (n1, a1, r1, n2, a2, r2, n3, a3, efficiency), then the
 * percentages. Reply: "stages", "n1" ... "a3", "efficiency" (the plan kept, the
 * efficiency as a fraction), "asked" (nine 0 or 1), "said.0" ... "said.8" (the
 * messages after each answer), "console", "file_name", "file", "status". */
size_t lv_console(void);

/* lotvista-chart. Request: the number of arguments, the arguments, then the
 * results files as names and bytes. Reply: "status", "out", "err", "output",
 * "chart". */
size_t lv_chart(void);

/* lotvista-design and lotvista-standard. Request: the arguments. Reply:
 * "status", "out", "err", "files" (the batch files' names, a line each) and
 * "file:NAME" for each. While a design searches, the module calls the page's
 * lotvista.progress(text, size) with the program's progress line. */
size_t lv_design(void);
size_t lv_standard(void);

#ifdef __cplusplus
}
#endif

#endif
