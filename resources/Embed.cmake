# Writes the resource script into a source file as one string.
file(READ ${INPUT} script)
file(WRITE ${OUTPUT} "#include \"resources/GameResources.h\"\n\n"
    "std::string_view GameResourceScript() {\n"
    "    static constexpr char SCRIPT[] = R\"tvekrc(${script})tvekrc\";\n"
    "    return std::string_view(SCRIPT, sizeof SCRIPT - 1);\n}\n")
