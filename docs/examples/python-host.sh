component-dialogs sample-project "$PLANT" > /dev/null
export COMPONENTDIALOGS_HOME="$PLANT"
python3 python-host.py host-store.json
python3 -c 'import json; print(json.load(open("host-store.json"))["P-101A"]["dataList"][3])'
