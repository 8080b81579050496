/*
 * Keeps the process's one net file codec, whose functions are null until an install replaces it
 * whole, and tells from the unparsed words whether a command line needs one.
 */
#include "cli/net_file_codec.h"

namespace surfaces {

namespace {

NetFileCodec& Installed()
{
    static NetFileCodec codec;
    return codec;
}

} // namespace

const NetFileCodec& NetFiles()
{
    return Installed();
}

void InstallNetFileCodec(const NetFileCodec& codec)
{
    Installed() = codec;
}

bool NamesNetFile(const std::vector<std::string>& args)
{
    for (const std::string& word : args)
        if (word == "--net" || word.starts_with("--net="))
            return true;
    for (const std::string& word : args)
        if (word.empty() || word.front() != '-')
            return word == "net";
    return false;
}

} // namespace surfaces
