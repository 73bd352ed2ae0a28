// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads what phones record (AMR narrow- and wide-band, AAC in M4A, 3GP or ADTS) through FFmpeg's
// libavformat and libavcodec, as a stream of mono float samples at the recording's own rate,
// so that a long recording is never held whole. Safe on several threads (one decoder each).

#include <QString>

#include <memory>

namespace ws {

class PhoneDecoder {
public:
    // The extensions read this way.
    static bool Reads(const QString& fileName);

    explicit PhoneDecoder(const QString& path);
    ~PhoneDecoder();
    PhoneDecoder(const PhoneDecoder&) = delete;
    PhoneDecoder& operator=(const PhoneDecoder&) = delete;

    // Empty when the file opened and has a sound to decode; else why not.
    QString error() const;
    int rate() const;
    // Up to `most` mono samples into `into`; 0 at the end or on an error of the data.
    int Read(float* into, int most);
    // Whether any sample was decoded so far: a file of no sound at all is damaged, not silent.
    bool decodedAny() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace ws
