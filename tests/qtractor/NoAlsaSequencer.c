/* Preloaded into Qtractor by the test that plays a session through the CLAP. Qtractor opens the
   ALSA sequencer for its MIDI engine and will not start its audio engine without one; a test
   machine without sound hardware has no /dev/snd/seq. These stand-ins answer every sequencer
   call that takes the sequencer's handle: a sequencer with no other clients, no ports to connect
   to and no events, whose poll descriptor never becomes readable. Audio goes through JACK and
   never passes here; the calls on info structures (the _sizeof, _get_ and _set_ ones) stay ALSA's
   own, since they only read and write memory the caller owns. */
#define _GNU_SOURCE   /* pipe2 */
#include <alsa/asoundlib.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

static int quietPipe[2] = { -1, -1 };

int snd_seq_open (snd_seq_t** handle, const char* name, int streams, int mode)
{
    (void) name; (void) streams; (void) mode;

    /* A pipe nobody writes to: Qtractor's MIDI input thread may poll it for ever. */
    if (quietPipe[0] < 0 && pipe2 (quietPipe, O_CLOEXEC) != 0)
        return -errno;

    *handle = (snd_seq_t*) &quietPipe;
    return 0;
}

int snd_seq_close (snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_client_id (snd_seq_t* handle) { (void) handle; return 128; }
int snd_seq_set_client_name (snd_seq_t* handle, const char* name) { (void) handle; (void) name; return 0; }

int snd_seq_poll_descriptors_count (snd_seq_t* handle, short events)
{
    (void) handle; (void) events;
    return 1;
}

int snd_seq_poll_descriptors (snd_seq_t* handle, struct pollfd* fds, unsigned int space, short events)
{
    (void) handle; (void) events;

    if (space < 1)
        return 0;

    fds[0].fd = quietPipe[0];
    fds[0].events = POLLIN;
    fds[0].revents = 0;
    return 1;
}

int snd_seq_event_input (snd_seq_t* handle, snd_seq_event_t** event)
{
    (void) handle;
    *event = NULL;
    return -EAGAIN;
}

int snd_seq_event_input_pending (snd_seq_t* handle, int fetch) { (void) handle; (void) fetch; return 0; }
int snd_seq_event_output (snd_seq_t* handle, snd_seq_event_t* event) { (void) handle; (void) event; return 0; }
int snd_seq_event_output_direct (snd_seq_t* handle, snd_seq_event_t* event) { (void) handle; (void) event; return 0; }
int snd_seq_drain_output (snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_drop_output (snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_drop_input (snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_remove_events (snd_seq_t* handle, snd_seq_remove_events_t* what) { (void) handle; (void) what; return 0; }

int snd_seq_create_simple_port (snd_seq_t* handle, const char* name, unsigned int caps, unsigned int type)
{
    (void) handle; (void) name; (void) caps; (void) type;
    return 0;
}

int snd_seq_delete_simple_port (snd_seq_t* handle, int port) { (void) handle; (void) port; return 0; }
int snd_seq_get_port_info (snd_seq_t* handle, int port, snd_seq_port_info_t* info) { (void) handle; (void) port; (void) info; return 0; }
int snd_seq_set_port_info (snd_seq_t* handle, int port, snd_seq_port_info_t* info) { (void) handle; (void) port; (void) info; return 0; }

int snd_seq_get_any_client_info (snd_seq_t* handle, int client, snd_seq_client_info_t* info)
{
    (void) handle; (void) client; (void) info;
    return -ENOENT;
}

int snd_seq_get_any_port_info (snd_seq_t* handle, int client, int port, snd_seq_port_info_t* info)
{
    (void) handle; (void) client; (void) port; (void) info;
    return -ENOENT;
}

int snd_seq_query_next_client (snd_seq_t* handle, snd_seq_client_info_t* info) { (void) handle; (void) info; return -ENOENT; }
int snd_seq_query_next_port (snd_seq_t* handle, snd_seq_port_info_t* info) { (void) handle; (void) info; return -ENOENT; }
int snd_seq_query_port_subscribers (snd_seq_t* handle, snd_seq_query_subscribe_t* subs) { (void) handle; (void) subs; return -ENOENT; }
int snd_seq_subscribe_port (snd_seq_t* handle, snd_seq_port_subscribe_t* sub) { (void) handle; (void) sub; return 0; }
int snd_seq_unsubscribe_port (snd_seq_t* handle, snd_seq_port_subscribe_t* sub) { (void) handle; (void) sub; return 0; }

int snd_seq_alloc_queue (snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_free_queue (snd_seq_t* handle, int queue) { (void) handle; (void) queue; return 0; }

int snd_seq_control_queue (snd_seq_t* handle, int queue, int type, int value, snd_seq_event_t* event)
{
    (void) handle; (void) queue; (void) type; (void) value; (void) event;
    return 0;
}

int snd_seq_get_queue_status (snd_seq_t* handle, int queue, snd_seq_queue_status_t* status)
{
    (void) handle; (void) queue; (void) status;
    return 0;
}

int snd_seq_get_queue_tempo (snd_seq_t* handle, int queue, snd_seq_queue_tempo_t* tempo)
{
    (void) handle; (void) queue; (void) tempo;
    return 0;
}

int snd_seq_set_queue_tempo (snd_seq_t* handle, int queue, snd_seq_queue_tempo_t* tempo)
{
    (void) handle; (void) queue; (void) tempo;
    return 0;
}

int snd_seq_set_queue_timer (snd_seq_t* handle, int queue, snd_seq_queue_timer_t* timer)
{
    (void) handle; (void) queue; (void) timer;
    return 0;
}
