# exit status: 2
mkdir -p "$PLANT"
echo "meeting notes" > "$PLANT/notes.txt"
component-dialogs list --project "$PLANT/notes.txt"
