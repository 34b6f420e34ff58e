#include <iostream>

#include "app/orbkit/Command.h"
#include "app/orbkit/CommandGroups.h"
#include "engine/files/SafeFile.h"
#include "orbkit/services/OrbBase64.h"
#include "orbkit/services/OrbXXTea.h"

namespace orbkit_tool {

namespace {

// A key is a short text; a file far larger than any key is a mistake.
constexpr size_t kMaxKeyFileBytes = 64 * 1024;

constexpr const char* kGroupUsage = "orbkit xxtea encrypt|decrypt (--key KEY | --key-file FILE) [--base64]";

constexpr const char* kHelp =
    "usage: orbkit xxtea encrypt|decrypt (--key KEY | --key-file FILE) [--base64]\n\n"
    "XXTEA of standard input with the framework's conventions (length word, key padded or cut to 16\n"
    "bytes).\n\n"
    "  encrypt   writes the ciphertext; with --base64 as one line of Base64\n"
    "  decrypt   reads ciphertext (Base64 text with --base64) and writes the plaintext\n\n"
    "  --key KEY        the key text (visible to other users in the process list)\n"
    "  --key-file FILE  the key from a file; one trailing line break is dropped\n"
    "  --base64         Base64 on the ciphertext side\n\n"
    "At most 64 MiB of input (of ciphertext bytes when decrypting Base64, which is read as it comes).\n";

constexpr const char* kEncryptHelp =
    "usage: orbkit xxtea encrypt (--key KEY | --key-file FILE) [--base64]\n\n"
    "Encrypts standard input and writes the ciphertext (one line of Base64 with --base64).\n";

constexpr const char* kDecryptHelp =
    "usage: orbkit xxtea decrypt (--key KEY | --key-file FILE) [--base64]\n\n"
    "Decrypts standard input (Base64 text with --base64) and writes the plaintext. Fails when the key is\n"
    "wrong or the data damaged.\n";

std::string KeyOf(const Options& options) {
    const bool inLine = options.values.contains("--key");
    const bool inFile = options.values.contains("--key-file");
    if (inLine == inFile) throw CommandError("give the key with exactly one of --key and --key-file");
    if (inLine) return options.values.at("--key");
    const std::string& path = options.values.at("--key-file");
    // A key is a line of text: a device (/dev/zero) or a named pipe at the path is refused, not read.
    std::string why;
    std::optional<std::string> key = engine::SafeFile::ReadText(path, kMaxKeyFileBytes, &why);
    if (!key) {
        const size_t reason = why.find(path + ": ");  // "cannot read P: a device, not a regular file"
        throw CommandError("cannot read key file " + path + ": " +
                           (reason == std::string::npos ? why : why.substr(reason + path.size() + 2)));
    }
    if (key->starts_with("\xEF\xBB\xBF")) key->erase(0, 3);  // a byte order mark is no part of the key
    if (key->ends_with("\r\n"))
        key->resize(key->size() - 2);
    else if (key->ends_with('\n'))
        key->pop_back();
    return *key;
}

// Base64 text from standard input, decoded as it comes: only the bytes are held, never the text. Spaces,
// tabs and line breaks are ignored; padding may only end the text.
std::vector<std::uint8_t> DecodeBase64Input(const CommandContext& context) {
    std::vector<std::uint8_t> bytes;
    std::string groups;
    // Appends one decoded piece to the result. Each piece is decoded on its own, so every call but
    // the last must pass whole groups of four characters.
    auto decode = [&](std::string_view text) {
        const std::optional<std::vector<std::uint8_t>> part = OrbKit::OrbBase64::Decode(text);
        if (!part) throw CommandError("input is not valid Base64");
        bytes.insert(bytes.end(), part->begin(), part->end());
    };
    context.ForEachInputChunk(std::size_t{1} << 16, [&](std::string_view chunk) {
        for (char c : chunk)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') groups += c;
        // Four characters decode to at most three bytes, so this bounds the size before the
        // pending text is decoded: 10 pending characters count as 10 / 4 * 3 = 6 bytes on top of
        // those already held.
        if (bytes.size() + groups.size() / 4 * 3 > CommandContext::kMaxInputBytes)
            throw CommandError("the ciphertext is larger than " +
                               std::to_string(CommandContext::kMaxInputBytes >> 20) +
                               " MiB, the most xxtea decrypts");
        // Whole groups but the last, which alone may carry padding.
        std::size_t ready = groups.size() / 4 * 4;
        // The last whole group is held back because only a later chunk tells whether it ends the
        // text. With 10 characters pending, 8 form whole groups, 4 are decoded now and 6 wait;
        // with 7 pending nothing is decoded yet.
        ready = ready >= 4 ? ready - 4 : 0;
        if (ready == 0) return;
        // More text follows this piece, so padding in it is an error, even at its very end where
        // the piece alone could pass as complete. Without padding the search gives npos, which is
        // never below the limit.
        if (groups.find('=') < ready) throw CommandError("input is not valid Base64");
        decode(std::string_view(groups).substr(0, ready));
        // The view passed to the decoder points into this string, so the erase has to come after
        // the decoding. Between 4 and 7 characters remain.
        groups.erase(0, ready);
    });
    // The rest holds the group that may carry padding and any incomplete group, which the decoder
    // has to judge.
    decode(groups);
    return bytes;
}

void Write(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
    // The length is passed explicitly, so zero bytes in the data are written like others, and no
    // line feed is added that would alter binary output.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int Run(CommandContext& context) {
    if (!context.args.empty() && (context.args.front() == "--help" || context.args.front() == "-h")) {
        return context.PrintHelp(kHelp);
    }
    const std::string action = context.TakeSubcommand(kGroupUsage);
    if (action != "encrypt" && action != "decrypt") {
        throw CommandError("unknown xxtea subcommand '" + action + "'; usage: " + kGroupUsage);
    }
    // The subcommand has been validated above, so anything other than encrypt can only be decrypt
    // here.
    if (context.WantsHelp()) return context.PrintHelp(action == "encrypt" ? kEncryptHelp : kDecryptHelp);
    const Options options = Options::Parse(context.args, {"--key", "--key-file"}, {"--base64"});
    if (!options.positional.empty())
        throw CommandError("unexpected argument '" + options.positional.front() + "'");
    const std::string key = KeyOf(options);
    const bool base64 = options.flags.contains("--base64");
    // This case must come before the general read below, which would count the text itself against
    // the limit: 64 MiB of ciphertext is about 85 MiB of Base64.
    if (action == "decrypt" && base64) {
        const std::optional<std::vector<std::uint8_t>> plain =
            OrbXxtea::OrbXXTea::Decrypt(DecodeBase64Input(context), key);
        // The result is empty for a wrong key and for damaged data alike, so the message names
        // both.
        if (!plain) throw CommandError("cannot decrypt: wrong key or damaged data");
        Write(context.out, *plain);
        return 0;
    }
    // The cipher mixes every word of the data with every other: the whole input is needed, and bounded.
    const std::string input = context.ReadInput();
    if (action == "encrypt") {
        if (base64)
            context.out << OrbXxtea::OrbXXTea::EncryptToBase64String(input, key) << '\n';
        else
            Write(context.out, OrbXxtea::OrbXXTea::Encrypt(input, key));
        return 0;
    }
    // Only raw ciphertext gets this far, since the Base64 form has returned above.
    const std::optional<std::vector<std::uint8_t>> plain =
        OrbXxtea::OrbXXTea::Decrypt(std::vector<std::uint8_t>(input.begin(), input.end()), key);
    if (!plain) throw CommandError("cannot decrypt: wrong key or damaged data");
    Write(context.out, *plain);
    return 0;
}

}  // namespace

CommandGroup MakeXxteaCommand() {
    return {"xxtea", "XXTEA encryption and decryption", &Run};
}

}  // namespace orbkit_tool
