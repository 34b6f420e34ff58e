// The browser build's stand-in for the libcrypto calls the framework makes (MD5 digests and Base64
// blocks): the same signatures and results, from WebCrypto.cpp. Nothing else of the library is offered.
#pragma once
#include <cstddef>

#define EVP_MAX_MD_SIZE 64

struct evp_md_st;
typedef struct evp_md_st EVP_MD;
struct engine_st;
typedef struct engine_st ENGINE;

const EVP_MD* EVP_md5();
// Digests `count` bytes into `md` (16 bytes for MD5), stores the length in `size`; 1 on success.
int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
               ENGINE* impl);
// A digest over pieces: new, init, update (any number of times), final, free. The stand-in keeps the pieces
// and digests them at the end (the browser never streams large inputs through it).
struct evp_md_ctx_st;
typedef struct evp_md_ctx_st EVP_MD_CTX;
EVP_MD_CTX* EVP_MD_CTX_new();
void EVP_MD_CTX_free(EVP_MD_CTX* context);
int EVP_DigestInit_ex(EVP_MD_CTX* context, const EVP_MD* type, ENGINE* impl);
int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, size_t count);
int EVP_DigestFinal_ex(EVP_MD_CTX* context, unsigned char* md, unsigned int* size);
// Base64 of `n` bytes, NUL-terminated; returns the length without the NUL.
int EVP_EncodeBlock(unsigned char* t, const unsigned char* f, int n);
// Decodes whole 4-letter groups (padding letters give zero bytes); returns 3 per group, or -1 on a bad
// letter or a length that is not a multiple of 4.
int EVP_DecodeBlock(unsigned char* t, const unsigned char* f, int n);
