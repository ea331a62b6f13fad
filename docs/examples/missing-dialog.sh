# exit status: 2
component-dialogs sample-project "$PLANT" > /dev/null
export COMPONENTDIALOGS_HOME="$PLANT"
component-dialogs edit --project Sample --form Qm_Nope --data-list pump.json --script pump-description.json
