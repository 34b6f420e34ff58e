#include <iostream>

#include "app/orbkit/Command.h"
#include "app/orbkit/CommandGroups.h"
#include "orbkit/services/OrbBase64.h"
#include "orbkit/services/OrbXXTea.h"
#include "orbkit/utils/FileUtil.h"

namespace orbkit_tool {

namespace {

constexpr const char* kGroupUsage = "orbkit xxtea encrypt|decrypt (--key KEY | --key-file FILE) [--base64]";

constexpr const char* kHelp =
    "usage: orbkit xxtea encrypt|decrypt (--key KEY | --key-file FILE) [--base64]\n\n"
    "XXTEA of standard input with the framework's conventions (length word, key padded or cut to 16\n"
    "bytes).\n\n"
    "  encrypt   writes the ciphertext; with --base64 as one line of Base64\n"
    "  decrypt   reads ciphertext (Base64 text with --base64) and writes the plaintext\n\n"
    "  --key KEY        the key text (visible to other users in the process list)\n"
    "  --key-file FILE  the key from a file; one trailing line break is dropped\n"
    "  --base64         Base64 on the ciphertext side\n";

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
    std::optional<std::string> key = OrbKit::Utils::FileUtil::ReadAllText(path);
    if (!key) throw CommandError("cannot read key file " + path);
    if (key->ends_with("\r\n"))
        key->resize(key->size() - 2);
    else if (key->ends_with('\n'))
        key->pop_back();
    return *key;
}

void Write(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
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
    if (context.WantsHelp()) return context.PrintHelp(action == "encrypt" ? kEncryptHelp : kDecryptHelp);
    const Options options = Options::Parse(context.args, {"--key", "--key-file"}, {"--base64"});
    if (!options.positional.empty())
        throw CommandError("unexpected argument '" + options.positional.front() + "'");
    const std::string key = KeyOf(options);
    const bool base64 = options.flags.contains("--base64");
    const std::string input = context.ReadInput();
    if (action == "encrypt") {
        if (base64)
            context.out << OrbXxtea::OrbXXTea::EncryptToBase64String(input, key) << '\n';
        else
            Write(context.out, OrbXxtea::OrbXXTea::Encrypt(input, key));
        return 0;
    }
    std::optional<std::vector<std::uint8_t>> plain;
    if (base64) {
        const std::optional<std::vector<std::uint8_t>> cipher = OrbKit::OrbBase64::Decode(input);
        if (!cipher) throw CommandError("input is not valid Base64");
        plain = OrbXxtea::OrbXXTea::Decrypt(*cipher, key);
    } else {
        plain = OrbXxtea::OrbXXTea::Decrypt(std::vector<std::uint8_t>(input.begin(), input.end()), key);
    }
    if (!plain) throw CommandError("cannot decrypt: wrong key or damaged data");
    Write(context.out, *plain);
    return 0;
}

}  // namespace

CommandGroup MakeXxteaCommand() {
    return {"xxtea", "XXTEA encryption and decryption", &Run};
}

}  // namespace orbkit_tool
