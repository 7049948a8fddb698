#include <cctype>
#include <map>
#include <sstream>
#include <vector>

#include "cli/manual.h"
#include "cli/option_table.h"

namespace zorvane::cli {
namespace {

// What the shell offers for an option's value.
enum class Offer { Nothing, Choices, Files, Faces };

Offer OfferFor(const OptionRow& row)
{
    if (row.id == kOptFont)
        return Offer::Faces;  // the names `zorvane-cli fonts` lists
    switch (row.arg) {
    case Arg::Choice: return Offer::Choices;
    case Arg::Path: return Offer::Files;
    default: return Offer::Nothing;
    }
}

// One entry per option name, in table order: rows of the same name in other
// sections take the same kind of value.
std::vector<const OptionRow*> DistinctOptions()
{
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : OptionRows()) {
        bool seen = false;
        for (const OptionRow* r : rows)
            seen |= std::string(r->name) == row.name;
        if (!seen)
            rows.push_back(&row);
    }
    return rows;
}

std::vector<const OptionRow*> OptionsOf(unsigned bit)
{
    std::vector<const OptionRow*> rows;
    for (const OptionRow* row : DistinctOptions())
        for (const OptionRow& r : OptionRows())
            if (std::string(r.name) == row->name && (r.commands & bit)) {
                rows.push_back(&r);
                break;
            }
    return rows;
}

std::vector<const OptionRow*> GlobalOptions()
{
    std::vector<const OptionRow*> rows;
    for (const OptionRow* row : DistinctOptions())
        if (row->global)
            rows.push_back(row);
    return rows;
}

// The operand a command takes after its options: a word of its synopsis
// outside any {option}, not RENDER or FORMAT (TEXT, BMPFILE, DATAFILE).
struct Operand {
    std::string name;
    bool file = false;
};

std::vector<Operand> OperandsOf(const CommandRow& command)
{
    std::vector<Operand> operands;
    const std::string s = command.synopsis;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '{') {
            i = s.find('}', i) + 1;
            continue;
        }
        if (std::isupper(static_cast<unsigned char>(s[i]))) {
            std::size_t end = i;
            while (end < s.size() && std::isalnum(static_cast<unsigned char>(s[end])))
                ++end;
            const std::string word = s.substr(i, end - i);
            if (word != "RENDER" && word != "FORMAT")
                operands.push_back({word, word.size() >= 4 && word.compare(word.size() - 4, 4, "FILE") == 0});
            i = end;
            continue;
        }
        ++i;
    }
    return operands;
}

std::string Words(const std::vector<const OptionRow*>& rows)
{
    std::string s;
    for (const OptionRow* row : rows) {
        if (row->shortName)
            s += (s.empty() ? "-" : " -") + std::string(1, row->shortName);
        s += (s.empty() ? "--" : " --") + std::string(row->name);
    }
    return s;
}

std::string Choices(const OptionRow& row)
{
    std::string s;
    for (const char* c : row.choices)
        s += (s.empty() ? "" : " ") + std::string(c);
    return s;
}

// The names a case pattern of the shell matches for the option: "-o|--output".
std::string Pattern(const OptionRow& row)
{
    std::string s = row.shortName ? std::string("-") + row.shortName + "|" : "";
    return s + "--" + row.name;
}

// Text inside single quotes of a shell word.
std::string SingleQuoted(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out;
}

// A description or message inside an _arguments entry: brackets and colons
// would end it early.
std::string ZshEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '[' || c == ']' || c == ':' || c == '\\')
            out += '\\';
        out += c;
    }
    return SingleQuoted(out);
}

std::string ZshAction(const OptionRow& row)
{
    switch (OfferFor(row)) {
    case Offer::Choices: return "(" + Choices(row) + ")";
    case Offer::Files: return "_files";
    case Offer::Faces: return "_zorvane-cli_faces";
    case Offer::Nothing: break;
    }
    return " ";
}

// One _arguments entry: '(-o --output)'{-o+,--output=}'[help]:FILE:_files'.
std::string ZshSpec(const OptionRow& row)
{
    const bool value = row.arg != Arg::None;
    const bool endsAll = row.id == kOptHelp || row.id == kOptVersion;
    std::string names;
    std::string spec;
    const std::string longName = std::string("--") + row.name + (value ? "=" : "");
    if (row.shortName) {
        const std::string shortName = std::string("-") + row.shortName + (value ? "+" : "");
        spec = "'" + std::string(endsAll ? "(- *)" : "(-" + std::string(1, row.shortName) + " --" + row.name + ")") +
               "'{" + shortName + "," + longName + "}'";
    } else {
        spec = "'" + std::string(endsAll ? "(- *)" : "") + longName;
    }
    spec += "[" + ZshEscaped(row.help) + "]";
    if (value) {
        const std::string message = row.arg == Arg::Choice ? std::string(row.name) : std::string(row.metavar);
        spec += ":" + ZshEscaped(message) + ":" + ZshAction(row);
    }
    return spec + "'";
}

}  // namespace

std::string BashCompletion()
{
    std::ostringstream out;
    out << "# bash completion for zorvane-cli                          -*- shell-script -*-\n"
           "# Written from zorvane-cli's option table by zorvane_make_docs; do not edit.\n"
           "\n"
           "# The face names --font takes, as the program lists them, quoted for the shell.\n"
           "_zorvane_cli_faces()\n"
           "{\n"
           "    local face quoted\n"
           "    while IFS= read -r face; do\n"
           "        printf -v quoted '%q' \"$face\"\n"
           "        [[ $quoted == \"$cur\"* ]] && COMPREPLY+=(\"$quoted\")\n"
           "    done < <(\"${words[0]}\" fonts 2>/dev/null)\n"
           "}\n"
           "\n"
           "_zorvane_cli()\n"
           "{\n"
           "    local cur prev words cword split\n"
           "    _init_completion -s || return\n"
           "\n"
           "    # The subcommand: the first word that is neither an option nor its value.\n"
           "    local i command=\n"
           "    for ((i = 1; i < cword; i++)); do\n"
           "        case ${words[i]} in\n";
    std::string valued;
    for (const OptionRow* row : GlobalOptions())
        if (row->arg != Arg::None)
            valued += (valued.empty() ? "" : "|") + Pattern(*row);
    if (!valued.empty())
        out << "            " << valued << ") ((i++)) ;;\n";
    out << "            -*) ;;\n"
           "            *) command=${words[i]}; break ;;\n"
           "        esac\n"
           "    done\n"
           "\n"
           "    # The value of the option before the word.\n"
           "    case $prev in\n";
    std::map<Offer, std::string> byOffer;
    for (const OptionRow* row : DistinctOptions()) {
        if (row->arg == Arg::None)
            continue;
        if (OfferFor(*row) == Offer::Choices)
            out << "        " << Pattern(*row) << ") COMPREPLY=($(compgen -W '" << Choices(*row)
                << "' -- \"$cur\")); return ;;\n";
        else
            byOffer[OfferFor(*row)] += (byOffer[OfferFor(*row)].empty() ? "" : "|") + Pattern(*row);
    }
    if (!byOffer[Offer::Faces].empty())
        out << "        " << byOffer[Offer::Faces] << ") _zorvane_cli_faces; return ;;\n";
    if (!byOffer[Offer::Files].empty())
        out << "        " << byOffer[Offer::Files] << ") _filedir; return ;;\n";
    if (!byOffer[Offer::Nothing].empty())
        out << "        " << byOffer[Offer::Nothing] << ") return ;;  # a value of the user's own\n";
    out << "    esac\n"
           "    $split && return\n"
           "\n"
           "    local options\n"
           "    case $command in\n"
           "        '')\n"
           "            if [[ $cur != -* ]]; then\n";
    std::string names;
    for (const CommandRow& c : CommandRows())
        names += (names.empty() ? "" : " ") + std::string(c.name);
    out << "                COMPREPLY=($(compgen -W '" << names << "' -- \"$cur\"))\n"
        << "                return\n"
           "            fi\n"
        << "            options='" << Words(GlobalOptions()) << "' ;;\n";
    for (const CommandRow& c : CommandRows())
        out << "        " << c.name << ") options='" << Words(OptionsOf(c.bit)) << "' ;;\n";
    out << "        *) return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "\n"
           "    # The operand after the options.\n"
           "    case $command in\n";
    std::string fileCommands;
    for (const CommandRow& c : CommandRows())
        for (const Operand& o : OperandsOf(c))
            if (o.file && fileCommands.find(c.name) == std::string::npos)
                fileCommands += (fileCommands.empty() ? "" : "|") + std::string(c.name);
    if (!fileCommands.empty())
        out << "        " << fileCommands << ") _filedir ;;\n";
    out << "    esac\n"
           "} &&\n"
           "    complete -F _zorvane_cli zorvane-cli\n"
           "\n"
           "# ex: filetype=sh\n";
    return out.str();
}

std::string ZshCompletion()
{
    std::ostringstream out;
    out << "#compdef zorvane-cli\n"
           "# zsh completion for zorvane-cli.\n"
           "# Written from zorvane-cli's option table by zorvane_make_docs; do not edit.\n"
           "\n"
           "# The face names --font takes, as the program lists them.\n"
           "_zorvane-cli_faces() {\n"
           "  local -a faces\n"
           "  faces=(${(f)\"$(_call_program faces $program fonts 2>/dev/null)\"})\n"
           "  _wanted faces expl face compadd -a faces\n"
           "}\n"
           "\n"
           "_zorvane-cli() {\n"
           "  local program=$words[1] curcontext=$curcontext state line ret=1\n"
           "  typeset -A opt_args\n"
           "  _arguments -C \\\n";
    for (const OptionRow* row : GlobalOptions())
        out << "    " << ZshSpec(*row) << " \\\n";
    out << "    '1:subcommand:->command' \\\n"
           "    '*::argument:->argument' && ret=0\n"
           "\n"
           "  case $state in\n"
           "    command)\n"
           "      local -a commands=(\n";
    for (const CommandRow& c : CommandRows())
        out << "        " << "'" << SingleQuoted(std::string(c.name) + ":" + c.summary) << "'\n";
    out << "      )\n"
           "      _describe -t commands 'zorvane-cli subcommand' commands && ret=0\n"
           "      ;;\n"
           "    argument)\n"
           "      curcontext=${curcontext%:*:*}:zorvane-cli-$words[1]:\n"
           "      case $words[1] in\n";
    for (const CommandRow& c : CommandRows()) {
        out << "        " << c.name << ")\n"
            << "          _arguments";
        for (const OptionRow* row : OptionsOf(c.bit))
            out << " \\\n            " << ZshSpec(*row);
        for (const Operand& o : OperandsOf(c))
            out << " \\\n            '::" << ZshEscaped(o.name) << ":" << (o.file ? "_files" : " ") << "'";
        out << " && ret=0\n"
               "          ;;\n";
    }
    out << "      esac\n"
           "      ;;\n"
           "  esac\n"
           "  return ret\n"
           "}\n"
           "\n"
           "_zorvane-cli \"$@\"\n";
    return out.str();
}

}  // namespace zorvane::cli
