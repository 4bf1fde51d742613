/* mysql/client_plugin.h of Connector/C includes this header, which the library does not
   install. Its compression plugins are not used here: the type's name is all it needs. */
#ifndef FIXORA_MA_COMPRESS_H
#define FIXORA_MA_COMPRESS_H

typedef struct st_ma_compression_ctx ma_compress_ctx;

#endif
