# Bash completion for woundmap and twinfold: their options and short forms
# (the tools take them in any letter case), the .pak files for -Source, the
# suffixes of the skins in the current folder for -Suffix, and the models in
# the woundmap.pak woundmap would use for -Model. Installed once under each
# program's name, as bash-completion looks for it.

# The options given before the word being completed, lowered, one per line.
_skintools_given() {
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        printf '%s\n' "${COMP_WORDS[i],,}"
    done
}

# Offers the options of `pairs` ("-Name -N ...") that were not given yet.
_skintools_options() {
    local current=$1 given name short offered=()
    shift
    given=$(_skintools_given)
    while [ $# -gt 1 ]; do
        name=$1 short=$2
        shift 2
        if ! grep -qxiF -e "$name" -e "$short" <<<"$given"; then
            offered+=("$name" "$short")
        fi
    done
    # Matched without regard to case, as the tools match them.
    local option
    for option in "${offered[@]}"; do
        [[ ${option,,} == "${current,,}"* ]] && COMPREPLY+=("$option")
    done
}

# The suffixes of the head_, body_ and legs_ TGA files in the current folder,
# lowered as woundmap lowers them; an output of a skin (its suffix and p1 or
# p2) is not a skin of its own.
_skintools_suffixes() {
    local file name suffixes=()
    for file in *; do
        [ -f "$file" ] || continue
        name=${file,,}
        [[ $name == @(head|body|legs)_?*.tga ]] || continue
        name=${name#*_}
        suffixes+=("${name%.tga}")
    done
    local suffix
    for suffix in $(printf '%s\n' "${suffixes[@]}" | sort -u); do
        if [[ $suffix == *p[12] ]] && printf '%s\n' "${suffixes[@]}" | grep -qxF "${suffix%p[12]}"; then
            continue
        fi
        printf '%s\n' "$suffix"
    done
}

# The woundmap.pak that woundmap would use: the current folder's (in any
# letter case), else the one beside the program, else its installation's.
_skintools_resource_archive() {
    local found program folder
    for found in *; do
        [[ ${found,,} == woundmap.pak && -f $found ]] && { printf '%s\n' "$found"; return; }
    done
    program=$(type -P woundmap) || return
    folder=$(dirname -- "$(readlink -f -- "$program")")
    for found in "$folder/woundmap.pak" "$folder/../share/woundmap/woundmap.pak"; do
        [ -f "$found" ] && { printf '%s\n' "$found"; return; }
    done
}

# The models of the archive: the second folder of its members
# "models/actors/<model>/...", read from its directory alone.
_skintools_models() {
    local archive offset length
    archive=$(_skintools_resource_archive)
    [ -n "$archive" ] || return
    read -r offset length < <(od -An -tu4 -j4 -N8 -- "$archive" 2>/dev/null)
    [ -n "$length" ] || return
    tail -c +$((offset + 1)) -- "$archive" 2>/dev/null | head -c "$length" |
        LC_ALL=C grep -aoiE 'models/actors/[^/[:cntrl:]]+/' |
        cut -d/ -f3 | tr '[:upper:]' '[:lower:]' | sort -u
}

_skintools_words() {
    local current=$1 word
    shift
    while IFS= read -r word; do
        [[ $word == "$current"* ]] && COMPREPLY+=("$word")
    done < <("$@")
}

_woundmap() {
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1],,}
    COMPREPLY=()
    case $previous in
        -suffix | -s) _skintools_words "${current,,}" _skintools_suffixes; return ;;
        -model | -m) _skintools_words "${current,,}" _skintools_models; return ;;
    esac
    # -All stands in for -Suffix, so only one of them is offered.
    local choice=(-Suffix -S -All -A)
    if _skintools_given | grep -qxE -e '-all|-a'; then
        choice=()
    elif _skintools_given | grep -qxE -e '-suffix|-s'; then
        choice=(-Suffix -S)
    fi
    _skintools_options "$current" "${choice[@]}" -Model -M -Replace -R -Fit -F -Preview -P \
        -Quiet -Q
}

_twinfold() {
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1],,}
    COMPREPLY=()
    if [[ $previous == -source || $previous == -s ]]; then
        # Archives in any letter case, and folders to find them in.
        local entry
        while IFS= read -r entry; do
            if [ -d "$entry" ]; then
                COMPREPLY+=("$entry/")
            elif [[ ${entry,,} == *.pak ]]; then
                COMPREPLY+=("$entry")
            fi
        done < <(compgen -f -- "$current")
        compopt -o nospace 2>/dev/null
        return
    fi
    _skintools_options "$current" -Source -S -List -L -Quiet -Q
}

complete -F _woundmap woundmap
complete -F _twinfold twinfold
