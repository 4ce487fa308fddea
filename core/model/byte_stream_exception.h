#pragma once
// Failures of the byte streams: eof_error when a read or seek runs past the
// end of the data, byte_stream_exception for everything else.

#include <exception>

class byte_stream_exception : public std::exception {};

class eof_error : public byte_stream_exception {};
