# Bash completion for component-dialogs. Commands and options are read from the tool's own help, so they
# are always those of the tool being completed.
_component_dialogs()
{
    local tool=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} words
    if ((COMP_CWORD == 1)) || { ((COMP_CWORD == 2)) && [[ ${COMP_WORDS[1]} == help ]]; }; then
        # An entry of the Commands section starts with its name indented by two spaces.
        words=$("$tool" --help 2>/dev/null | sed -n 's/^  \([a-z-][a-z-]*\).*/\1/p')
        ((COMP_CWORD == 1)) && words+=$'\n--help'
    elif [[ $cur == -* ]]; then
        # The command's options are those its synopsis and description name, up to the first blank line.
        words=$("$tool" "${COMP_WORDS[1]}" --help 2>/dev/null | sed '/^$/q' | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
        words+=$'\n--help'
    else
        # Option values and positional arguments are files and folders.
        COMPREPLY=()
        return
    fi
    local IFS=$'\n'
    COMPREPLY=($(compgen -W "$words" -- "$cur"))
}
complete -o default -F _component_dialogs component-dialogs
