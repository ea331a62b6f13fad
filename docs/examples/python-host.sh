component-dialogs sample-project "$PLANT" > /dev/null
export COMPONENTDIALOGS_HOME="$PLANT"
python3 python-host.py Sample
