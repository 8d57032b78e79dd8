/* Included before every FreeType source file (-include): FreeType takes its module list from the
   header FT_CONFIG_MODULES_H names, found beside this file (-I). */
#define FT_CONFIG_MODULES_H "ft-modules.h"
