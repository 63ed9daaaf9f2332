// The libraries under SDL's sound write their own messages to our stderr,
// where they mix with the program's: ALSA a page of its configuration
// troubles on every open of a machine without a sound card, PulseAudio's
// client a line for each failure (its memory pool under an address-space
// bound). What matters to the user the sound says in its own words (see
// SdlSound).
#pragma once

namespace rt {

// PulseAudio's client library sends its messages to the system log instead
// when its environment asks for that; it looks once, at its first message.
// Changes our environment (not that of the programs we start): call it
// before a second thread starts. A user's own choice of where that log goes
// stands.
void send_sound_server_log_to_system_log();

// Drops ALSA's messages, where SDL has loaded the ALSA library by now
// (linked to SDL, or loaded by SDL's sound start). False where it is not
// loaded.
bool silence_alsa_messages();

}  // namespace rt
