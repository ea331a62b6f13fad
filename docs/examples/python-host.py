#!/usr/bin/env python3
"""A host in Python: it keeps its components' data lists in a JSON store, edits some of them in the
component dialogs through `component-dialogs serve`, and stores what OK hands back. Standard library only."""
import json
import subprocess
import sys


class ComponentDialogs:
    """One serve process, held for the whole working session as a host holds the library object."""

    def __init__(self, project):
        self._process = subprocess.Popen(["component-dialogs", "serve"], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self._next_id = 0
        self.call("init", project=project)

    def call(self, request, **members):
        self._next_id += 1
        line = json.dumps({"id": self._next_id, "request": request, **members})
        self._process.stdin.write(line + "\n")
        self._process.stdin.flush()
        response = json.loads(self._process.stdout.readline())
        if response["id"] != self._next_id:
            raise RuntimeError(f"response to request {response['id']}, expected {self._next_id}")
        if not response["ok"]:
            raise RuntimeError(response["error"])
        return response

    def edit(self, tag_type, data_list, script):
        """The data list after OK, or None after Cancel."""
        response = self.call("edit", tagType=tag_type, dataList=data_list, script=script)
        return response["dataList"] if response["result"] else None

    def close(self):
        self.call("close")
        self._process.stdin.close()
        return self._process.wait()


def value(data_list, name):
    return next((v for n, v in data_list if n.upper() == name.upper()), None)


def main(store_file):
    with open(store_file, encoding="utf-8") as f:
        store = json.load(f)
    # What the person does in each dialog, played by a scripted session.
    sessions = {
        "P-101A": [{"type": "Edesc", "text": "Feed pump, rebuilt 2026"}, {"click": "btnOk"}],
        "PM-101A": [{"prompt": {"tagno": "PM-105A"}}, {"click": "ctrlbtn"}, {"click": "btnOk"}],
        "V-101": [{"type": "Edesc", "text": "Not kept"}, {"key": "Esc"}],
    }
    dialogs = ComponentDialogs("Sample")
    try:
        for tag_no, script in sessions.items():
            component = store[tag_no]
            edited = dialogs.edit(component["tagType"], component["dataList"], script)
            if edited is None:
                print(f"{tag_no}: cancelled, kept as it was")
                continue
            component["dataList"] = edited
            renamed = value(edited, "PREV_TAG")
            note = f" (renumbered from {renamed})" if renamed else ""
            print(f"{value(edited, 'TAG_NO')}: {value(edited, 'Edesc')}{note}")
    finally:
        status = dialogs.close()
    with open(store_file, "w", encoding="utf-8") as f:
        json.dump(store, f, indent=1, ensure_ascii=False)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
